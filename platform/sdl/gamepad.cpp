// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/gamepad.h"

namespace sdl {

bool hold(held_direction& h, int key, std::int64_t now_us) {
    // An unchanged key leaves next_us alone, so further stick events cannot postpone the repeat.
    if (key == h.key) return false;
    h.key = key;
    h.next_us = now_us + repeat_delay_us;
    return key != 0;
}

int repeats_due(held_direction& h, std::int64_t now_us) {
    if (!h.key || now_us < h.next_us) return 0;
    std::int64_t n = (now_us - h.next_us) / repeat_every_us + 1;
    // Skips every period counted, even those the cap drops: 200000 us late gives n = 7, three are
    // returned and four never come.
    h.next_us += n * repeat_every_us;
    return n > 3 ? 3 : static_cast<int>(n);
}

int stick_arrow(int value, int held, int negative, int positive) {
    constexpr int press = 16000, release = 12000;  // of 32767
    // The held arrow is tested first, against the lower limit: 13000 keeps it but starts none.
    if (held == negative && value < -release) return negative;
    if (held == positive && value > release) return positive;
    if (value <= -press) return negative;
    if (value >= press) return positive;
    return 0;
}

}  // namespace sdl

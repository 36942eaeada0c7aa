// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The PC speaker on an SDL audio device: the square wave is rendered in the
// audio callback, and every change is queued for its tick's sample position.
#pragma once
#include <cstdint>

#include "platform/sdl/square_wave.h"

namespace sdl {

struct audio {
    std::uint32_t device = 0;  // 0: none, the game runs silently
    square_wave wave;
    sample_sync sync;
    // While the speaker is silent the callback's thread is held at its lock,
    // so that it does not wake for every buffer of silence.
    bool resting = false;
    bool may_rest = false;           // the driver runs the callback on SDL's own thread
    std::int64_t silent_since_us = -1;
};
// Quiet for this long, the callback's thread rests until the next tone.
constexpr std::int64_t rest_after_us = 1000000;

// False when no device opens; the speaker is then silent.
bool open_audio(audio& a);
void close_audio(audio& a);
// The tone becomes `hz` (0 silence) in `tick`, the change being made at `now_us`.
void set_tone(audio& a, std::int64_t tick, std::int64_t now_us, int hz);
// Rests the callback's thread when the speaker has been silent long enough
// and all of it has been rendered. The next set_tone wakes it; the schedule
// then re-anchors, so the tone sounds at its tick plus the usual latency.
void rest_if_silent(audio& a, std::int64_t now_us);

}  // namespace sdl

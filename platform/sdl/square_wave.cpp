// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/square_wave.h"

#include <algorithm>

#include "platform/tick_clock.h"

namespace sdl {

using namespace tick_clock;

void schedule(square_wave& w, std::int64_t at, int hz) {
    if (w.count > 0) {
        square_wave::change& last = w.queue[(w.head + w.count - 1) % square_wave::capacity];
        // Two changes in one moment: the later wins. A full queue keeps the newest state.
        if (at <= last.at || w.count == square_wave::capacity) {
            last.hz = hz;
            return;
        }
    }
    w.queue[(w.head + w.count) % square_wave::capacity] = {at, hz};
    ++w.count;
}

void render(square_wave& w, std::int16_t* out, int n) {
    const int high = w.amplitude, low = -w.amplitude;
    for (int i = 0; i < n; ++i) {
        while (w.count > 0 && w.queue[w.head].at <= w.rendered) {
            w.hz = w.queue[w.head].hz;
            w.phase = 0;
            w.head = (w.head + 1) % square_wave::capacity;
            --w.count;
        }
        if (w.hz <= 0) {
            out[i] = 0;
        } else {
            out[i] = static_cast<std::int16_t>(2 * w.phase < w.rate ? high : low);
            w.phase = (w.phase + w.hz) % w.rate;
        }
        ++w.rendered;
    }
}

std::int64_t position(sample_sync& s, std::int64_t tick, std::int64_t now_us, std::int64_t frontier) {
    // Where "now" should sound; re-anchor when it has strayed from frontier + latency.
    std::int64_t now_at = us_sample(now_us, s.rate) + s.offset;
    std::int64_t lead = now_at - frontier;
    if (!s.anchored || lead < s.latency - s.slack || lead > s.latency + s.slack) {
        s.offset = frontier + s.latency - us_sample(now_us, s.rate);
        s.anchored = true;
    }
    return std::max(tick_sample(tick, s.rate) + s.offset, frontier);
}

}  // namespace sdl

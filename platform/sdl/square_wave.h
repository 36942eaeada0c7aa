// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The speaker's square wave, rendered sample by sample from a schedule of
// frequency changes at sample positions, and the mapping from clock ticks to
// those positions. Nothing here depends on SDL.
#pragma once
#include <cstdint>

namespace sdl {

struct square_wave {
    struct change {
        std::int64_t at;  // sample position
        int hz;           // 0 is silence
    };
    static constexpr int capacity = 64;

    int rate = 44100;
    int amplitude = 2500;  // of 32767: a square wave is loud

    std::int64_t rendered = 0;  // samples produced so far
    int hz = 0;
    std::int64_t phase = 0;  // position in the cycle, 0..rate-1; the first half is high

    change queue[capacity];
    int head = 0, count = 0;
};

// From sample `at` on (at >= w.rendered) the wave has frequency `hz`. A later
// change at or before the last queued position replaces it.
void schedule(square_wave& w, std::int64_t at, int hz);
// The next `n` samples; a change starts its tone on the high half-cycle.
void render(square_wave& w, std::int16_t* out, int n);

// Ties the clock's ticks to sample positions: a change made in tick T sounds
// at T's own sample position plus a fixed latency, so that one-tick steps last
// one tick exactly. When the audio clock and the system clock drift apart by
// more than `slack`, it re-anchors.
struct sample_sync {
    int rate = 44100;
    int latency = 1906;  // samples between a tick boundary and its sound
    int slack = 953;
    std::int64_t offset = 0;
    bool anchored = false;
};

// Where a change made at `now_us` in `tick` sounds, given that samples before
// `frontier` are already rendered. Never before `frontier`.
std::int64_t position(sample_sync& s, std::int64_t tick, std::int64_t now_us, std::int64_t frontier);

}  // namespace sdl

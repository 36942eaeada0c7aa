// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#ifdef MARVOLAN_HAVE_SDL
#include "platform/sdl/square_wave.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/tick_clock.h"

namespace {

std::vector<std::int16_t> render_all(sdl::square_wave& w, int n, int chunk) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; i += chunk) sdl::render(w, out.data() + i, std::min(chunk, n - i));
    return out;
}

TEST(square_wave, one_tick_steps_last_one_tick_of_samples_exactly) {
    // Tone and silence by turns, one tick each, each change queued a little
    // ahead as the speaker does, rendered in awkward chunks.
    const int rate = 44100, ticks = 200;
    sdl::square_wave w;
    std::vector<std::int16_t> out(static_cast<std::size_t>(tick_clock::tick_sample(ticks, rate)));
    for (int t = 0; t < ticks; ++t) {
        sdl::schedule(w, tick_clock::tick_sample(t, rate), t % 2 ? 0 : 1000);
        while (w.rendered < tick_clock::tick_sample(t, rate) + 1000 && w.rendered < static_cast<std::int64_t>(out.size())) {
            int n = static_cast<int>(std::min<std::int64_t>(333, static_cast<std::int64_t>(out.size()) - w.rendered));
            sdl::render(w, out.data() + w.rendered, n);
        }
    }
    for (int t = 0; t < ticks; ++t) {
        std::int64_t from = tick_clock::tick_sample(t, rate), to = tick_clock::tick_sample(t + 1, rate);
        int sounding = 0;
        for (std::int64_t i = from; i < to; ++i) sounding += out[static_cast<std::size_t>(i)] != 0;
        EXPECT_EQ(sounding, t % 2 ? 0 : to - from) << "tick " << t;
    }
}

TEST(square_wave, has_its_frequency_and_restarts_its_cycle_on_a_change) {
    sdl::square_wave w;
    sdl::schedule(w, 0, 440);
    sdl::schedule(w, 44175, 440);  // the same note again, from mid-cycle
    std::vector<std::int16_t> out = render_all(w, 2 * 44100, 512);
    int rises = 0;
    for (std::size_t i = 1; i < 44100; ++i) rises += out[i - 1] < 0 && out[i] > 0;
    EXPECT_EQ(rises, 439);  // 440 cycles, the first starting high
    EXPECT_EQ(out[0], w.amplitude);
    EXPECT_LT(out[44174], 0);
    EXPECT_EQ(out[44175], w.amplitude);
    for (std::int16_t s : out) EXPECT_TRUE(s == w.amplitude || s == -w.amplitude);
}

TEST(square_wave, of_two_changes_in_one_moment_the_later_wins_and_a_full_queue_keeps_the_newest) {
    sdl::square_wave w;
    sdl::schedule(w, 100, 500);
    sdl::schedule(w, 100, 0);
    std::vector<std::int16_t> out = render_all(w, 300, 64);
    for (std::int16_t s : out) EXPECT_EQ(s, 0);

    sdl::square_wave full;
    for (int i = 0; i < 3 * sdl::square_wave::capacity; ++i) sdl::schedule(full, i, 100 + i);
    render_all(full, 1000, 100);
    EXPECT_EQ(full.hz, 100 + 3 * sdl::square_wave::capacity - 1);
    EXPECT_EQ(full.count, 0);
}

TEST(sample_sync, ties_ticks_to_samples_at_a_fixed_latency_and_reanchors_on_drift) {
    const int rate = 44100;
    sdl::sample_sync s;
    // Audio rendered in 512-sample buffers, in step with the system clock.
    auto frontier_at = [&](std::int64_t us, std::int64_t drift) {
        return (tick_clock::us_sample(us, rate) + drift) / 512 * 512 + 512;
    };
    std::int64_t first = 0;
    for (std::int64_t t = 10; t < 400; ++t) {
        std::int64_t now = tick_clock::tick_start(t) + 700;  // just after the boundary
        std::int64_t frontier = frontier_at(now, 0);
        std::int64_t at = sdl::position(s, t, now, frontier);
        ASSERT_GE(at, frontier);
        if (t == 10) first = at;
        // Steps between changes are exactly the ticks between them.
        EXPECT_EQ(at - first, tick_clock::tick_sample(t, rate) - tick_clock::tick_sample(10, rate)) << t;
    }
    // The sound card runs fast: once it is a buffer and more ahead, the next change re-anchors.
    std::int64_t now = tick_clock::tick_start(400) + 700;
    std::int64_t frontier = frontier_at(now, 3000);
    std::int64_t at = sdl::position(s, 400, now, frontier);
    EXPECT_GE(at, frontier);
    EXPECT_LE(at - frontier, s.latency);
    std::int64_t next = sdl::position(s, 401, tick_clock::tick_start(401) + 700, frontier_at(tick_clock::tick_start(401) + 700, 3000));
    EXPECT_EQ(next - at, tick_clock::tick_sample(401, rate) - tick_clock::tick_sample(400, rate));
    // A change made late in its tick still sounds no earlier than what is rendered.
    std::int64_t late = tick_clock::tick_start(402) + 50000;
    EXPECT_GE(sdl::position(s, 402, late, frontier_at(late, 3000)), frontier_at(late, 3000));
}

}  // namespace
#endif

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/tick_clock.h"

#include <gtest/gtest.h>

namespace {

using tick_clock::tick_at;
using tick_clock::tick_sample;
using tick_clock::tick_start;

// The definitions, in 128 bits.
std::int64_t ticks_ref(std::int64_t us) {
    // There are 1193182 ticks in 65536 seconds, about 18.2 a second, rounded down. The product for
    // 300 years of microseconds is about 10^22, too big for 64 bits.
    return static_cast<std::int64_t>(static_cast<__int128>(us) * 1193182 / (static_cast<__int128>(65536) * 1000000));
}
std::int64_t sample_ref(std::int64_t tick, int rate) {
    // Rounded up to the first sample at or after the tick's start: tick 1 at 44100 falls at
    // 2422.2, so it gives 2423.
    __int128 n = static_cast<__int128>(tick) * 65536 * rate;
    return static_cast<std::int64_t>((n + 1193181) / 1193182);
}

const std::int64_t second = 1000000;
const std::int64_t year = 365LL * 24 * 3600 * second;

TEST(tick_clock, counts_whole_ticks_exactly_even_after_centuries) {
    EXPECT_EQ(tick_at(0), 0);
    EXPECT_EQ(tick_at(second), 18);
    EXPECT_EQ(tick_at(65536 * second), 1193182);  // the rate, exactly
    // A tick lasts about 54925.4 microseconds, so 54924 and 54925 both still count 0. Tick 596591
    // falls exactly on 32768 seconds, and one microsecond less must count 596590.
    for (std::int64_t us : std::initializer_list<std::int64_t>{1, 54924, 54925, 3600 * second, 32768 * second - 1, 32768 * second, year + 12345,
                            300 * year + 987654321})
        EXPECT_EQ(tick_at(us), ticks_ref(us)) << us;
}

TEST(tick_clock, a_tick_starts_at_the_first_microsecond_that_counts_it) {
    for (std::int64_t t : std::initializer_list<std::int64_t>{1, 2, 17, 18, 596590, 596591, 596592, 1000000007,
                                                              170000000000}) {
        EXPECT_EQ(tick_at(tick_start(t)), t) << t;
        // Together with the line above this allows one answer only: tick 1 must start at 54926,
        // since 54925 still counts 0.
        EXPECT_EQ(tick_at(tick_start(t) - 1), t - 1) << t;
    }
    // Kept out of the loop, which would ask for the tick of a negative time.
    EXPECT_EQ(tick_start(0), 0);
}

TEST(tick_clock, every_tick_has_its_exact_share_of_samples) {
    for (int rate : {44100, 48000, 22050}) {
        // Steps of 7 keep the loop short yet carry it past tick 596591, where the pattern of
        // fractions starts again.
        for (std::int64_t t = 0; t < 700000; t += 7) EXPECT_EQ(tick_sample(t, rate), sample_ref(t, rate)) << t;
        for (std::int64_t t : std::initializer_list<std::int64_t>{596591LL * 1000 + 3, 1000000000000LL}) EXPECT_EQ(tick_sample(t, rate), sample_ref(t, rate));
    }
    // A whole period of ticks holds a whole number of seconds of samples.
    EXPECT_EQ(tick_sample(596591, 44100), 32768LL * 44100);
    // Counting from microseconds must meet the tick count at the end of the period.
    EXPECT_EQ(tick_clock::us_sample(32768 * second, 44100), 32768LL * 44100);
}

}  // namespace

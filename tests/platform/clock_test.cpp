// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/timing.h"
#include "gfx/check_alloc.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/runtime.h"

namespace {

// Checks timed waits, random numbers, key polling and the out-of-memory exit without real time
// passing. Except for the generator test, which needs only srand and rand, the tests install a
// headless backend of their own first, and the calls under test then work against its tick clock,
// scripted keys and time of day. A clock_case gives the starting tick, the delay in milliseconds
// and the tick expected afterwards.
struct clock_case {
    long start, millisec, end;
};

class delay_test : public ::testing::TestWithParam<clock_case> {};

TEST_P(delay_test, ends_at_the_first_tick_boundary_past_the_delay) {
    headless::backend hb;
    platform::install(&hb);
    auto c = GetParam();
    hb.wait_until(c.start);
    jt_delay(c.millisec);
    EXPECT_EQ(rt::clock(), c.end);
}

// The cases fit a tick of about 55 ms: 170 ms is just over three ticks, so a wait from tick 3 ends
// at 7. Zero and negative delays leave the clock where it was.
INSTANTIATE_TEST_SUITE_P(jt_delay, delay_test,
                         ::testing::Values(clock_case{0, 300, 6}, clock_case{0, 2000, 37},
                                           clock_case{1000, 2000, 1037}, clock_case{7, 10, 8},
                                           clock_case{7, 0, 7}, clock_case{7, -50, 7},
                                           clock_case{3, 25, 4}, clock_case{3, 170, 7},
                                           clock_case{5, 1000, 24}, clock_case{5, 100, 7}),
                         [](const ::testing::TestParamInfo<clock_case>& i) {
                             // Test names may hold only letters, digits and underscores, so -50 is
                             // spelled minus50.
                             return "from_" + std::to_string(i.param.start) + "_wait_" +
                                    (i.param.millisec < 0 ? "minus" + std::to_string(-i.param.millisec)
                                                          : std::to_string(i.param.millisec));
                         });

TEST(jtrand, stays_within_its_bound_and_reaches_both_ends) {
    headless::backend hb;
    platform::install(&hb);
    rt::srand(1);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        float r = jtrand(3.99f);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 3.99f);
        // The cast drops the fraction, so 3 turns up only if some draw reaches 3.0 or more.
        seen.insert(static_cast<int>(r));
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(rand, is_the_portable_linear_congruential_generator) {
    rt::srand(0);
    // state = state * 22695477 + 1, result bits 16..30
    EXPECT_EQ(rt::rand(), 0);
    // Seed 0 makes the state 1 and then 22695478, whose bits from 16 up give 346.
    EXPECT_EQ(rt::rand(), (22695478u >> 16) & 0x7FFF);
    rt::srand(12345);
    unsigned s = 12345;
    for (int i = 0; i < 5; ++i) {
        s = s * 22695477u + 1u;
        EXPECT_EQ(rt::rand(), static_cast<int>((s >> 16) & 0x7FFF));
    }
}

TEST(randomize, seeds_from_the_time_of_day_truncated_to_sixteen_bits) {
    headless::options o;
    // Only the low sixteen bits, 0x2345, should become the seed; the extra bit 16 would change the
    // very first draw.
    o.time_of_day = 0x12345;
    headless::backend hb(o);
    platform::install(&hb);
    randomize();
    int a = rt::rand();
    rt::srand(0x2345);
    EXPECT_EQ(a, rt::rand());
}

TEST(idle_polls, a_second_empty_poll_in_a_tick_moves_to_the_next_boundary) {
    headless::backend hb;
    platform::install(&hb);
    EXPECT_EQ(keyboard::kbhit(), 0);
    EXPECT_EQ(rt::clock(), 0);  // a single empty poll costs nothing
    EXPECT_EQ(keyboard::kbhit(), 0);
    EXPECT_EQ(rt::clock(), 1);
    // The key is due at tick 3. The loop ends only because its empty polls move the clock on.
    hb.key(3, "a");
    while (!keyboard::kbhit()) {
    }
    EXPECT_EQ(rt::clock(), 3);
    EXPECT_EQ(keyboard::getch(), 'a');
}

TEST(check_alloc, a_null_pointer_reports_memory_and_exits_with_5) {
    headless::backend hb;
    platform::install(&hb);
    int x = 0;
    check_alloc(&x);  // no effect at all
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program, and
    // matches the pattern against its stderr.
    EXPECT_EXIT(check_alloc(nullptr), ::testing::ExitedWithCode(5),
                "check_alloc\\(\\) Not enough memory\\.\n\t Stack available = [0-9]+\t Heap left = [0-9]+\n");
}

}  // namespace

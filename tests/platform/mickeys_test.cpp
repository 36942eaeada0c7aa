// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/mickeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(mickeys, window_motion_becomes_game_pixels_then_mickeys_keeping_the_remainders) {
    struct step {
        int dx, dy;
        int mx, my;  // mickeys reported for this step
    };
    // The scale is applied first and cut towards zero, then a pixel gives 1 mickey across or 2
    // down. At 3x, 20 units down are 6 whole pixels and so 12 mickeys, not the 13 that 40/3 would
    // give. A denominator of 0 must report no motion.
    struct {
        const char* name;
        int num, den;  // game pixels per window unit
        std::vector<step> steps;
    } cases[] = {
        {"1x", 1, 1, {{5, 5, 5, 10}, {-3, -1, -3, -2}}},
        {"2x", 1, 2, {{1, 1, 0, 0}, {1, 1, 1, 2}, {3, -3, 1, -2}, {1, 0, 1, 0}, {-7, 0, -3, 0}, {-1, 0, -1, 0}}},
        {"3x", 1, 3, {{2, 0, 0, 0}, {2, 0, 1, 0}, {2, 0, 1, 0}, {0, 20, 0, 12}}},
        {"2x on a screen of 2 pixels a point", 2, 4, {{1, 1, 0, 0}, {1, 1, 1, 2}}},
        {"window of no size", 1, 0, {{10, 10, 0, 0}}},
    };
    for (auto& c : cases) {
        // One counter serves the steps of a case, because the remainder of one step feeds the
        // next: at 2x a single unit gives 0, and the second gives 1.
        mouse::mickey_counter m;
        for (const step& s : c.steps) {
            // No case expects -99, so a call that leaves its outputs unset fails.
            int mx = -99, my = -99;
            mouse::to_mickeys(m, s.dx, s.dy, c.num, c.den, c.num, c.den, mx, my);
            EXPECT_EQ(mx, s.mx) << c.name;
            EXPECT_EQ(my, s.my) << c.name;
        }
    }
}

// Each step is a third of a pixel, so without the kept remainder both sums would be 0.
TEST(mickeys, a_long_slow_drag_loses_nothing) {
    mouse::mickey_counter m;
    int sum_x = 0, sum_y = 0;
    for (int i = 0; i < 3001; ++i) {
        int mx = 0, my = 0;
        mouse::to_mickeys(m, 1, -1, 1, 3, 1, 3, mx, my);
        sum_x += mx;
        sum_y += my;
    }
    EXPECT_EQ(sum_x, 1000);    // 3000 units at 3x, the last unit still kept
    EXPECT_EQ(sum_y, -2000);  // 16 mickeys per 8 pixels down
}

}  // namespace

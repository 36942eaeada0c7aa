// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <vector>

#include "platform/runtime.h"
#include "quiz/random_order.h"

// Checks random_order from two sides: that the result holds each of 0 to n - 1 once, within the n
// entries given, and that over many draws no ordering is favoured. Both tests seed rt first, so a
// run can be repeated.
TEST(random_order, gives_every_entry_once) {
    for (unsigned seed : {1u, 77u, 65535u})
        for (int n : {0, 1, 2, 4, 6, 15, 40, 200}) {
            rt::srand(seed);
            // The extra slot holds a marker. With n = 0 it is the whole array, so even one write
            // would show.
            std::vector<int> pos(n + 1, 12345);
            random_order(n, pos.data());
            EXPECT_EQ(pos[n], 12345) << "wrote past the n entries";
            pos.pop_back();
            std::vector<int> sorted = pos;
            std::sort(sorted.begin(), sorted.end());
            std::vector<int> expected(n);
            std::iota(expected.begin(), expected.end(), 0);
            EXPECT_EQ(sorted, expected) << "n " << n << " seed " << seed;
        }
}

TEST(random_order, reaches_every_ordering_about_equally) {
    rt::srand(4242);
    std::map<std::vector<int>, int> seen;
    // Four entries have 4! = 24 orderings, so 24000 draws give about 1000 each. The standard
    // deviation is near 31, which makes a margin of 150 almost five deviations.
    constexpr int draws = 24000;
    for (int i = 0; i < draws; ++i) {
        std::vector<int> pos(4);
        random_order(4, pos.data());
        ++seen[pos];
    }
    // An ordering that never came up has no entry in the map, so the loop below could not notice
    // it.
    EXPECT_EQ(seen.size(), 24u);
    for (auto& [order, count] : seen) EXPECT_NEAR(count, draws / 24, 150) << order[0] << order[1] << order[2];
}

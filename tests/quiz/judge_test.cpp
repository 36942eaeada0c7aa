// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "quiz/turn.h"

TEST(judge, settles_an_answer_wait) {
    const int ans_pos[4] = {2, 0, 3, 1};  // window 1 (entry 2) shows the correct answer
    struct {
        int time_out, s, pass_available;
        turn_result result;
    } cases[] = {
        {0, 2, 0, correct}, {0, 1, 0, wrong},     {0, 3, 1, wrong},        {0, 4, 0, wrong},
        {0, 5, 1, passed},  {1, 2, 0, timed_out}, {1, 5, 1, timed_out},  // time-out beats a choice and a pass
        {0, 5, 0, wrong},   // no pass was offered: entry 5 is nothing to pass with
    };
    for (auto& c : cases)
        EXPECT_EQ(judge(c.time_out, c.s, c.pass_available, ans_pos), c.result)
            << "time_out " << c.time_out << " entry " << c.s << " pass " << c.pass_available;
}

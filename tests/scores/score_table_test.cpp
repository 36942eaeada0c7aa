// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "scores/score_table.h"

namespace {

struct row {
    const char* initials;
    int score;
};

// Needs at least num_scores rows, and initials that fit the record with their closing zero, as
// neither is checked here.
void fill(score_record t[num_scores], const std::vector<row>& rows) {
    for (int i = 0; i < num_scores; ++i) {
        std::strcpy(t[i].initials, rows[i].initials);
        t[i].score = static_cast<std::int16_t>(rows[i].score);
    }
}

// Puts the whole table in one string, so a failed comparison shows the full order at once.
std::string listing(const score_record t[num_scores]) {
    std::string s;
    for (int i = 0; i < num_scores; ++i) s += std::string(t[i].initials) + " " + std::to_string(t[i].score) + ",";
    return s;
}

// Holds two runs of equal scores, the 50s and the 10s, which show how ties move; steps has none.
const std::vector<row> ties = {{"AAA", 90}, {"BBB", 50}, {"CCC", 50}, {"DDD", 40}, {"EEE", 30},
                               {"FFF", 20}, {"GGG", 10}, {"HHH", 10}, {"III", 10}, {"JJJ", 10}};
const std::vector<row> steps = {{"AAA", 100}, {"BBB", 90}, {"CCC", 80}, {"DDD", 70}, {"EEE", 60},
                                {"FFF", 50},  {"GGG", 40}, {"HHH", 30}, {"III", 20}, {"JJJ", 10}};

// The new entry takes the tenth place, then one pass goes up the table and swaps neighbours when
// the lower one is at least as good. With ties and 10, NEW replaces JJJ, passes III, HHH and GGG,
// and stops under FFF 20. The pass goes on, finds CCC 50 under BBB 50 and swaps those too.
TEST(score_table, the_new_entry_rises_above_every_lower_or_equal_score_in_one_pass) {
    struct {
        const std::vector<row>& table;
        int score;
        std::string after;
    } cases[] = {
        // Above the older 10s; the last 10 drops out and the run of 50s rotates.
        {ties, 10, "AAA 90,CCC 50,BBB 50,DDD 40,EEE 30,FFF 20,NEW 10,GGG 10,HHH 10,III 10,"},
        {steps, 500, "NEW 500,AAA 100,BBB 90,CCC 80,DDD 70,EEE 60,FFF 50,GGG 40,HHH 30,III 20,"},
        {steps, 10, "AAA 100,BBB 90,CCC 80,DDD 70,EEE 60,FFF 50,GGG 40,HHH 30,III 20,NEW 10,"},
        {steps, 55, "AAA 100,BBB 90,CCC 80,DDD 70,EEE 60,NEW 55,FFF 50,GGG 40,HHH 30,III 20,"},
        {steps, 90, "AAA 100,NEW 90,BBB 90,CCC 80,DDD 70,EEE 60,FFF 50,GGG 40,HHH 30,III 20,"},
        {steps, 99999, "NEW 32767,AAA 100,BBB 90,CCC 80,DDD 70,EEE 60,FFF 50,GGG 40,HHH 30,III 20,"},
    };
    for (auto& c : cases) {
        score_record t[num_scores];
        fill(t, c.table);
        // insert_score gives up the tenth entry, so each case first makes sure the score has
        // earned its place.
        ASSERT_TRUE(qualifies(t, c.score)) << c.score;
        insert_score(t, "NEW", c.score);
        EXPECT_EQ(listing(t), c.after) << c.score;
    }
}

TEST(score_table, only_a_score_of_at_least_the_tenth_earns_a_place) {
    score_record t[num_scores];
    fill(t, steps);
    // The tenth score in steps is 10, and a tie with it is enough.
    EXPECT_TRUE(qualifies(t, 10));
    EXPECT_FALSE(qualifies(t, 9));
    EXPECT_FALSE(qualifies(t, -40));
}

}  // namespace

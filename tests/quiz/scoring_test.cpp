// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "auto_player.h"
#include "gfx/selector.h"
#include "gfx/win.h"
#include "quiz/scoring.h"
#include "quiz/stage_names.h"
#include "quiz_screen.h"

namespace {

// Feeds strings of right and wrong answers to the scoring functions and checks the game state, the
// pictures on screen, the ticks spent and the sounds made. The fixture builds by hand the parts of
// a stage that scoring works on: a score window, which s merely borrows, and three life pictures,
// which s holds as raw pointers. These pointers must go through TearDown before s is overwritten,
// so the table test calls TearDown and SetUp itself between its cases.
class scoring_test : public quiz_screen<> {
protected:
    game_state g;
    stage_state s;
    std::unique_ptr<win> score_window;

    void SetUp() override {
        quiz_screen::SetUp();
        score_window = std::make_unique<win>(460, 12, 50, 20, w_black, w_white);
        s.win_score = score_window.get();
        for (int l = 0; l < 3; ++l) s.lives[l] = new picture(life, 55 + 30 * l, 430);
    }
    // Undoes SetUp in reverse, with the base class last. The loops visit whole arrays, so del also
    // gets the slots that are empty, such as those of lives already lost.
    void TearDown() override {
        for (picture*& p : s.bonuses) del(p);
        for (picture*& p : s.lives) del(p);
        show_face(-2);
        quiz_screen::TearDown();
    }
    // 'C' is a correct answer and any other character a wrong one; the tables write 'W'.
    void play(const std::string& answers) {
        for (char a : answers) a == 'C' ? score_correct(g, s) : score_failure(g, s);
    }
};

}  // namespace

// The rows follow from a few rules. A correct answer gives 10 points and lifts the face by one,
// and the one that finds it at 4 gives the bonus and resets it to 0. A wrong answer at face 0
// lowers it to -1, and another at -1 takes a life and resets it to 0, so "WCW" costs no life. The
// bonus answer is worth 20, 25, 30 and 35 points in stages 1 to 4: fifteen correct in stage 4 make
// 3 * (40 + 35) = 225.
TEST_F(scoring_test, applies_points_streak_bonuses_and_lives) {
    struct {
        int stage;
        const char* answers;
        int score, face_state, num_lives, num_bonuses;
    } cases[] = {
        {1, "CCCC", 40, 4, 3, 0},
        {1, "CCCCC", 60, 0, 3, 1},  // the fifth is worth 20, and the face is neutral again
        {1, "WC", 10, 0, 3, 0},     // wrong then correct: neutral, not face1
        {1, "WCCCCC", 50, 4, 3, 0},
        {1, "WCCCCCC", 70, 0, 3, 1},  // six correct for the bonus
        {1, "WCW", 10, -1, 3, 0},
        {1, "WW", 0, 0, 2, 0},
        {1, "WWWW", 0, 0, 1, 0},
        {1, "WWWWWW", 0, 0, 0, 0},
        {2, "CCCCC", 65, 0, 3, 1},
        {3, "CCCCC", 70, 0, 3, 1},
        {4, "CCCCC", 75, 0, 3, 1},
        {5, "CCCCC", 50, 0, 3, 0},  // no fruit and no points after the fourth stage
        // The most a stage of 15 can give.
        {1, "CCCCCCCCCCCCCCC", 180, 0, 3, 3},
        {2, "CCCCCCCCCCCCCCC", 195, 0, 3, 3},
        {3, "CCCCCCCCCCCCCCC", 210, 0, 3, 3},
        {4, "CCCCCCCCCCCCCCC", 225, 0, 3, 3},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " " << c.answers);
        // The order matters: the pictures are deleted while s still points to them, then the
        // states are reset, and SetUp fills the new s.
        TearDown();
        g = game_state{};
        s = stage_state{};
        SetUp();
        g.stage = c.stage;
        play(c.answers);
        // Read after this round's SetUp. The array starts with the sad face because face_state
        // starts at -1, hence the index face_state + 1 below.
        bitmap* const faces[] = {facesad, face0, face1, face2, face3, face4};

        EXPECT_EQ(g.score, c.score);
        EXPECT_EQ(s.face_state, c.face_state);
        EXPECT_EQ(g.num_lives, c.num_lives);
        EXPECT_EQ(s.num_bonuses, c.num_bonuses);
        // On screen: the face, the lives left from the left, the fruit in a row, the score.
        EXPECT_GE(quiz_play::find_picture(faces[c.face_state + 1], 490, 430), 0);
        // Lives go from the right: with two left, slots 0 and 1 are filled and slot 2 is null.
        for (int l = 0; l < 3; ++l) EXPECT_EQ(s.lives[l] != nullptr, l < c.num_lives) << l;
        EXPECT_EQ(quiz_play::count_pictures(life), c.num_lives);
        for (int n = 0; n < c.num_bonuses; ++n)
            EXPECT_GE(quiz_play::find_picture(stage_fruit(c.stage), 310 + 30 * n, 430), 0) << n;
        // Without a correct answer the score is still 0, and the test does not ask for it to be on
        // display.
        if (std::string(c.answers).find('C') != std::string::npos) {
            EXPECT_TRUE(quiz_play::window_shows({460, 12, 50, 20}, w_black, [&](win& w) { w.display(c.score); }));
        }
    }
}

TEST_F(scoring_test, the_world_waits_after_each_answer) {
    struct {
        const char* answer;
        std::int64_t ticks;
    } cases[] = {{"C", 28}, {"W", 42}};  // 1500 ms and 2300 ms, in whole ticks
    for (auto& c : cases) {
        // hb's clock runs on from case to case, so the wait is taken as a difference.
        std::int64_t before = hb.ticks();
        play(c.answer);
        EXPECT_EQ(hb.ticks() - before, c.ticks) << c.answer;
    }
}

TEST_F(scoring_test, a_lost_life_plays_the_tune_of_the_sound_level) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        sound_level = level;
        // The first wrong answer just lowers the face to -1; the second one takes the life.
        // Recording starts between them. Three levels use up exactly the three lives.
        play("W");
        std::size_t from = hb.speaker_changes.size();
        play("W");
        std::vector<int> heard = frequencies_since(from);
        if (level == 0) {
            EXPECT_TRUE(heard.empty());
            continue;
        }
        std::vector<int> tune = changes_of(level == 1 ? *loose_life1 : *loose_life2);
        // An empty tune would match anything, and a recording shorter than the tune would send the
        // iterator below past its end.
        ASSERT_FALSE(tune.empty());
        ASSERT_GE(heard.size(), tune.size());
        // The recording may go on after the tune, so just its beginning is compared.
        EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + tune.size()), tune);
    }
}

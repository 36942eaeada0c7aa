// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Pictures of a game of the shipped questions, for people to look at: the go
// prompt, an answer wait with the time bar part-used, a wrong answer and the
// end-of-stage display. They are written beside the program's directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "auto_player.h"
#include "base/timing.h"
#include "gfx/screen.h"
#include "gfx/sound_level.h"
#include "input/commands.h"
#include "quiz/quiz.h"
#include "support/run.h"

using namespace quiz_play;

// Lets auto_player, installed as the platform, play a real game while its watcher looks at the
// screen and the turn records. The watcher takes four shots, each when its moment comes, and keeps
// a flag for each so that it is taken once. The plan, a correct answer and then a wrong one, and
// the slowed first turn bring those moments about. The test fails if a shot was missed.
TEST(screenshots, of_a_game_of_the_shipped_questions) {
    if (!std::filesystem::exists(game_dir() + "/qse")) GTEST_SKIP() << "no question file built";
    std::string dir = game_dir() + "/../screenshots/";
    std::filesystem::create_directories(dir);
    // Pictures of an earlier run are removed, so that one left over cannot pass for a new one.
    for (const char* name : {"go.png", "question.png", "wrong.png", "end_of_stage.png"})
        std::filesystem::remove(dir + name);

    auto_player player;
    platform::install(&player);
    std::filesystem::current_path(game_dir());
    load_resource_set();
    {
        // The block ends the screen's life before release_resource_set is called.
        screen s;
        randomize();
        flush_commands();
        sound_level = 1;
        game_state g;
        player.game = &g;
        player.plan = {answer_correct, answer_wrong};
        player.slow_turn = 0;
        // The shot of the question falls 100 ticks into the wait, so the first answer must take
        // longer than that.
        player.slow_ticks = 150;
        bool shot_go = false, shot_question = false, shot_wrong = false, shot_end = false;
        player.watcher = [&](auto_player& p) {
            int hand_at = find_picture(hand, 585, 15);
            // This comes before the check for a current turn because the prompt is wanted while no
            // turn has begun. Each flag takes the result of the screenshot call, so a failed shot
            // does not count as taken.
            if (!shot_go && hand_at >= 0 && p.turns.empty()) shot_go = headless::screenshot(dir + "go.png");
            const turn_record* r = p.current_turn();
            if (!r) return;
            if (!shot_question && p.in_answer_wait() && p.turns.size() == 1 && p.ticks() == r->wait_start + 100)
                shot_question = headless::screenshot(dir + "question.png");
            // wait_end > 0 holds the shot back until the wait has an end to count the 20 ticks
            // from.
            if (!shot_wrong && r->taken == answer_wrong && r->wait_end > 0 && p.ticks() == r->wait_end + 20)
                shot_wrong = headless::screenshot(dir + "wrong.png");
            if (!shot_end && !p.ends.empty() && p.ends.back().fruit_shown == 60)
                shot_end = headless::screenshot(dir + "end_of_stage.png");
        };
        play_game(g);
        question_stream.close();
        EXPECT_TRUE(shot_go && shot_question && shot_wrong && shot_end)
            << shot_go << shot_question << shot_wrong << shot_end;
        // Stops here if there was no second turn, as the next line reads the record of the planned
        // wrong answer.
        ASSERT_GE(player.turns.size(), 2u);
        EXPECT_EQ(player.turns[1].crosses, 3);
    }
    release_resource_set();
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Whole games played headless on small question packs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "auto_player.h"
#include "base/timing.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/sound_level.h"
#include "input/commands.h"
#include "platform/game_events.h"
#include "quiz/question_bank.h"
#include "quiz/quiz.h"
#include "quiz/turn.h"
#include "quiz_files.h"
#include "support/run.h"

using namespace quiz_play;

namespace {

// Plays whole games on the headless back end and checks the final state as well as what was
// recorded on the way. start() loads the resources, builds a question pack from a fixture and
// opens the screen; a test then sets the player's plan, runs play_game() or quiz() to its end and
// compares the results with the player's turn and end-of-stage records. The plan must be set
// before the game runs, since the call returns only when the game is over. Passes come on top of
// the plan, so records are matched with plan entries by counted turns.
constexpr action C = answer_correct, W = answer_wrong, T = let_time_run_out;

class quiz_game : public ::testing::Test {
protected:
    // The platform gets this object as a raw pointer, so it has to outlive the game and the
    // screen.
    std::unique_ptr<auto_player> player;
    std::unique_ptr<screen> s;
    game_state g;

    // Resources from the program's directory; questions built from a fixture pack.
    void start(const std::string& fixture) {
        headless::options o;
        o.max_ticks = 300000;
        player = std::make_unique<auto_player>(o);
        platform::install(player.get());
        // The resource set is loaded from the working directory, so this must come first. The
        // directory changes again once the pack is built.
        std::filesystem::current_path(game_dir());
        load_resource_set();

        // One directory for each test name, so that packs and score files of different tests do
        // not mix.
        std::string dir = quiz_files::temp_dir() + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(dir);
        std::string source = std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/quiz/" + fixture;
        run_result built = run(game_dir() + "/marvolan-pack build " + source + " -o " + dir + "/qse");
        // A failed ASSERT returns from start() only, not from the test. That is why each test asks
        // HasFatalFailure() before it plays.
        ASSERT_EQ(built.code, 0) << built.err;
        // From here on a bare file name, such as "scores" in the high score test, means this
        // test's own directory, where qse was just built.
        std::filesystem::current_path(dir);

        s = std::make_unique<screen>();
        randomize();
        flush_commands();
        sound_level = 1;
        player->game = &g;
    }

    // Undoes start() in reverse: the screen goes before the resources that were loaded ahead of
    // it. This also runs after a failed start(), when s is still null, and reset() accepts that.
    void TearDown() override {
        question_stream.close();
        s.reset();
        release_resource_set();
    }

    // Drops the passes, so that entry n here belongs to entry n of the plan however many passes
    // were taken in between.
    std::vector<turn_record> counted() const {
        std::vector<turn_record> out;
        for (const turn_record& r : player->turns)
            if (r.taken != take_pass) out.push_back(r);
        return out;
    }
};

}  // namespace

TEST_F(quiz_game, a_whole_game_earns_what_its_answers_are_worth) {
    start("game.txt");  // stage 1 with 7 questions, stage 2 with 6
    ASSERT_FALSE(HasFatalFailure());
    player->plan = {C, C, C, C, C, W, T, /* stage 2 */ C, W, C, W, W, C};
    player->passes_wanted = 3;
    play_game(g);

    // Stage 1: 50 + the strawberry's 10, then a wrong answer and a time-out cost a life.
    // Stage 2: 30, and wrong, wrong costs another.
    EXPECT_EQ(g.score, 90);
    // Failures cost lives in pairs: W, T in stage 1 takes 3 to 2, and W, W in stage 2 takes 2 to
    // 1. The single W between two right answers costs nothing.
    EXPECT_EQ(g.num_lives, 1);
    // One past the last stage, because the number moves on when a stage is finished.
    EXPECT_EQ(g.stage, 3);
    ASSERT_GE(player->passes_taken, 1) << "no pass was offered: choose another fixture";

    std::vector<turn_record> turns = counted();
    ASSERT_EQ(turns.size(), 13u);
    // Right answers climb from face1 to face4 and the fifth in a row goes back to face0. A first
    // failure shows facesad; the next turn returns to face0, whether it is the second failure
    // (entries 6 and 11) or a right answer (entry 9).
    bitmap* const faces[] = {face1, face2, face3, face4, face0, facesad, face0,
                             face1, facesad, face0, facesad, face0, face1};
    const int lives[] = {3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 1, 1};
    // The bonus appears with the fifth right answer in a row and is gone when stage 2 begins.
    const int bonuses[] = {0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
    for (std::size_t n = 0; n < turns.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "counted turn " << n);
        const turn_record& r = turns[n];
        // The later checks use the question's number, so a record without one stops the test here.
        ASSERT_GE(r.question, 0);
        ASSERT_GE(r.correct_window, 0);
        bool failed = r.taken == W || r.taken == T;
        EXPECT_EQ(r.ticks, 1);
        EXPECT_EQ(r.crosses, failed ? 3 : 0);
        EXPECT_EQ(r.face, faces[n]);
        EXPECT_EQ(r.lives_shown, lives[n]);
        EXPECT_EQ(r.bonuses, bonuses[n]);
    }

    // The counter goes down by one a counted turn; a pass leaves it where it was.
    int shown[3] = {0, 7, 6};
    int previous_stage = 0;
    for (const turn_record& r : player->turns) {
        if (r.stage != previous_stage) previous_stage = r.stage;
        // Compared before the count goes down, so the first turn of stage 1 must show 7 and its
        // seventh counted turn 1. Entry 0 of shown only makes the stage number usable as the
        // index.
        EXPECT_EQ(r.questions_shown, shown[r.stage]) << "stage " << r.stage;
        if (r.taken == take_pass) {
            EXPECT_EQ(r.ticks, 1);
            EXPECT_EQ(r.crosses, 0);
        } else {
            --shown[r.stage];
        }
    }

    // Every question once before any comes again; after that the same order again.
    for (int stage : {1, 2}) {
        std::vector<int> asked;
        for (const turn_record& r : player->turns)
            if (r.stage == stage) asked.push_back(r.question);
        std::size_t in_stage = stage == 1 ? 7 : 6;
        ASSERT_GE(asked.size(), in_stage);
        EXPECT_EQ(std::set<int>(asked.begin(), asked.begin() + in_stage).size(), in_stage);
        // Passes make a stage ask more often than it has questions. With one pass in stage 1 there
        // are 8 askings, and the eighth must be the first question again, even if that one was
        // already answered.
        for (std::size_t n = in_stage; n < asked.size(); ++n) EXPECT_EQ(asked[n], asked[n - in_stage]);
    }

    // The time-out: 16 seconds of clock ticks at 18.2 a second.
    const turn_record& timed = turns[6];
    // The expected wait is 291.2 ticks, so 290, 291 and 292 are accepted.
    EXPECT_NEAR(static_cast<double>(timed.wait_end - timed.wait_start), 1600 * 18.2 / 100, 1.5);

    // One record for each finished stage, in order; the last one carries the closing message
    // instead of a stage number.
    ASSERT_EQ(player->ends.size(), 2u);
    EXPECT_EQ(player->ends[0].message, "End of Stage 1");
    EXPECT_EQ(player->ends[0].fruit, strawberry);
    EXPECT_EQ(player->ends[1].message, "End of Quiz");
    EXPECT_EQ(player->ends[1].fruit, plum);
    for (const end_of_stage_record& e : player->ends) {
        EXPECT_EQ(e.fruit_shown, 60);
        EXPECT_TRUE(e.only_fruit);
        EXPECT_TRUE(e.fruit_off_the_text);
    }
    EXPECT_EQ(num_pict, 0);
}

// What a screen reader is told of a game, as a watcher hears it.
struct told : game_events::watcher {
    std::string said;
    void asking() override { said += "ask "; }
    void answering(long start, long limit) override {
        said += "answers ";
        // Exact equality: the call has to come within the same hundredth of a second in which the
        // answer clock was started.
        EXPECT_EQ(start, clock_hundredths());
        EXPECT_EQ(limit, 1600);
    }
    void turn(const game_events::turn_report& r) override {
        said += "turn " + std::to_string(r.place) + " " + std::to_string(r.right_place) + " ";
        turns.push_back(r);
    }
    void standing(int score, int lives) override {
        said += "standing " + std::to_string(score) + " " + std::to_string(lives) + " ";
    }
    std::vector<game_events::turn_report> turns;
};

TEST_F(quiz_game, watchers_are_told_each_question_its_answer_clock_the_places_and_the_standing) {
    start("game.txt");
    ASSERT_FALSE(HasFatalFailure());
    player->plan = {C, W, W, T};  // 10 points, then a life lost
    player->passes_wanted = 1;
    // Two watchers at once, to show that each gets the full story and not just the one added last.
    told first, second;
    game_events::watch(&first);
    game_events::watch(&second);
    play_game(g);
    // Both are local objects, so they must be taken off the list before the test returns and their
    // addresses go stale.
    game_events::unwatch(&first);
    game_events::unwatch(&second);
    EXPECT_EQ(first.said, second.said);

    ASSERT_EQ(first.turns.size(), player->turns.size());
    std::string want = "standing 0 3 ";
    for (std::size_t n = 0; n < first.turns.size(); ++n) {
        SCOPED_TRACE(n);
        const game_events::turn_report& r = first.turns[n];
        const turn_record& seen = player->turns[n];
        EXPECT_EQ(r.right_place, seen.correct_window + 1);
        // The place chosen: the right one, another answer, the pass button (5), or none when time ran out.
        int place = seen.taken == C ? r.right_place : seen.taken == W ? r.place : seen.taken == T ? 0 : 5;
        EXPECT_EQ(r.place, place);
        // For a wrong answer the line above compares the place with itself, as the record does not
        // say which wrong window was picked. This is the real check: one of the four windows, but
        // not the right one.
        if (seen.taken == W) {
            EXPECT_TRUE(r.place >= 1 && r.place <= 4 && r.place != r.right_place) << r.place;
        }
        // The planned turns' story; later ones answer right.
        if (n > 4) continue;
        want += "ask answers turn " + std::to_string(place) + " " + std::to_string(r.right_place) + " ";
        // Scored turns tell the standing before their pause: a pass is not scored.
        if (seen.taken != take_pass) want += "standing 10 " + std::to_string(seen.lives_shown) + " ";
    }
    // Only the beginning is compared, because the remaining questions of the game add more text
    // behind it.
    EXPECT_EQ(first.said.substr(0, want.size()), want);
    EXPECT_EQ(g.num_lives, 2);
}

// Three pairs of failures use up the three lives. Stage 1 has 7 questions, so the game stops with
// one left: no end-of-stage record is made, yet the stage number still moves on to 2.
TEST_F(quiz_game, six_failures_in_a_row_end_the_game_at_once) {
    start("game.txt");
    ASSERT_FALSE(HasFatalFailure());
    player->plan = {W, T, W, W, T, W};
    play_game(g);
    EXPECT_EQ(g.num_lives, 0);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.stage, 2);
    EXPECT_EQ(counted().size(), 6u);
    EXPECT_TRUE(player->ends.empty());
    EXPECT_EQ(counted().back().lives_shown, 0);
    EXPECT_EQ(num_pict, 0);
}

// Leaving before the first question must keep the starting values: three lives, no points and no
// turn on record.
TEST_F(quiz_game, exit_at_the_first_go_prompt_ends_the_game_with_nothing) {
    start("game.txt");
    ASSERT_FALSE(HasFatalFailure());
    player->quit_at_go = true;
    play_game(g);
    EXPECT_EQ(g.score, 0);
    EXPECT_EQ(g.num_lives, 3);
    EXPECT_EQ(g.com, Exit);
    EXPECT_TRUE(player->turns.empty());
    EXPECT_TRUE(player->ends.empty());
    EXPECT_EQ(num_pict, 0);
}

TEST_F(quiz_game, exit_while_an_answer_is_awaited_leaves_only_the_windows_text) {
    start("game.txt");
    ASSERT_FALSE(HasFatalFailure());
    player->plan = {C, quit};
    play_game(g);
    EXPECT_EQ(g.score, 10);
    // The turn that was left counts as a record too: one right answer and the quit.
    ASSERT_EQ(player->turns.size(), 2u);
    EXPECT_TRUE(player->ends.empty());
    EXPECT_EQ(num_pict, 0);  // no pass button, no pointer
    for (int y = 180; y <= 410; ++y)
        for (int x = 0; x <= 20; ++x) ASSERT_EQ(display::memory[y][x], w_black) << x << "," << y;
    const turn_record& last = player->turns.back();
    // Draws the last question afresh and compares it with the window. This reads qs after the game
    // is over, so the stage's questions must still be loaded then.
    EXPECT_TRUE(window_shows(question_window, w_blue_grey, [&](win& w) { w.display(qs[last.question].q, 0); }));
}

TEST_F(quiz_game, empty_stages_and_a_fifth_stage_without_name_or_bonus) {
    start("five_stages.txt");  // four stages with no questions, then five questions
    ASSERT_FALSE(HasFatalFailure());
    // Without a plan the player answers right, which gives 5 times 10 points.
    play_game(g);
    EXPECT_EQ(g.score, 50);  // five in a row, and no bonus to earn
    EXPECT_EQ(g.stage, 6);
    ASSERT_EQ(counted().size(), 5u);
    for (const turn_record& r : counted()) {
        EXPECT_EQ(r.stage, 5);
        EXPECT_EQ(r.bonuses, 0);
    }
    // The fifth right answer in a row resets the face even where there is no bonus to win.
    EXPECT_EQ(counted().back().face, face0);
    // An empty stage is still finished like any other, so all five stages leave a record although
    // only the last has turns.
    ASSERT_EQ(player->ends.size(), 5u);
    bitmap* const fruit[] = {strawberry, plum, banana, pineapple, nullptr};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        const end_of_stage_record& e = player->ends[n];
        EXPECT_EQ(e.stage, n + 1);
        EXPECT_EQ(e.message, n < 4 ? "End of Stage " + std::to_string(n + 1) : std::string("End of Quiz"));
        EXPECT_EQ(e.fruit, fruit[n]);
        EXPECT_EQ(e.fruit_shown, n < 4 ? 60 : 0);
    }
}

TEST_F(quiz_game, hands_the_final_score_to_the_high_score_step) {
    start("game.txt");
    ASSERT_FALSE(HasFatalFailure());
    std::string table;
    for (int n = 0; n < 10; ++n) table += "ABC 10\n";
    // The temporary stream is closed at the end of this statement, so the table is on disk before
    // quiz() runs.
    std::ofstream("scores", std::ios::binary) << table;
    player->game = nullptr;  // quiz() keeps its own
    // Two right answers make 20 points, enough to beat the ten entries of 10; the third turn
    // leaves the game.
    player->plan = {C, C, quit};
    // Once the game is over: Return for the initials, then again to leave the score table.
    player->watcher = [](auto_player& p) {
        // Three turns on record mean the quit has happened. The key is sent on every twentieth
        // tick at most, and only when none is waiting, so Returns do not pile up.
        if (p.turns.size() == 3 && p.ticks() % 20 == 0 && keyboard::waiting() == 0) p.key(p.ticks(), "Return");
    };
    quiz();
    std::string written = slurp("scores");
    // Return without typing leaves the initials as "***". The next check wants a line end right
    // behind, so that a score such as 200 cannot pass for 20.
    EXPECT_EQ(written.substr(0, 6), "*** 20");
    EXPECT_TRUE(written.size() > 6 && (written[6] == '\r' || written[6] == '\n')) << written;
}

TEST_F(quiz_game, the_stage_screen_follows_its_table) {
    start("game.txt");
    ASSERT_FALSE(HasFatalFailure());
    player->quit_at_go = true;
    // -1 means not compared yet. If the hand never appears at its place it stays -1, and the final
    // check fails instead of passing unseen.
    int differ = -1;
    player->watcher = [&](auto_player&) {
        if (differ >= 0 || find_picture(hand, 585, 15) < 0) return;
        static std::uint8_t screen_seen[display::height][display::width];
        // The copy has to be taken before on_scratch() draws the expected picture, since both use
        // display::memory.
        std::memcpy(screen_seen, display::memory, sizeof screen_seen);
        on_scratch(
            [] {
                // Writes only the used pixels, so whatever was drawn before shows through the
                // rest.
                auto sprite = [](bitmap* b, int x, int y) {
                    for (int i = 0; i < 50; ++i)
                        for (int j = 0; j < 50; ++j)
                            if (b->used[i][j]) display::write(x + i, y + j, b->colour[i][j]);
                };
                cleardevice();
                settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
                setusercharsize(300, 100, 300, 100);
                settextjustify(LEFT_TEXT, TOP_TEXT);
                setcolor(w_white);
                outtextxy(0, 0, "Marvolan");
                win(300, 0, 50, 20, w_black, w_white).display(1);
                win(460, 12, 50, 20, w_black, w_white).display(0);
                win(320, 25, 50, 20, w_black, w_white).display(7);
                setusercharsize(180, 100, 180, 100);
                setcolor(w_light_grey);
                // With right-aligned text the x given is where the label ends. Each label
                // therefore stops at the left edge of its number's window, for example 300 for the
                // stage.
                settextjustify(RIGHT_TEXT, TOP_TEXT);
                outtextxy(300, 0, "Stage ");
                outtextxy(460, 12, "Score ");
                outtextxy(320, 25, "Questions ");
                settextjustify(LEFT_TEXT, TOP_TEXT);
                outtextxy(0, 440, "Lives");
                outtextxy(233, 440, "Bonus");
                setusercharsize(100, 100, 100, 100);
                outtextxy(233, 460, "Iguanodon");
                // The pictures are 50 wide but only 30 apart, so each one overlaps the one before
                // and the order from left to right matters.
                for (int l = 0; l < 3; ++l) sprite(life, 55 + 30 * l, 430);
                sprite(face0, 490, 430);
                win(question_window.left, question_window.top, question_window.width, question_window.height,
                    w_blue_grey, w_white);
                for (int i = 0; i < 4; ++i) {
                    const window_box a = answer_window(i);
                    win(a.left, a.top, a.width, a.height, w_dark_grey, w_white);
                }
                sprite(go, 541, 0);
                bitmap* const buttons[] = {button1, button2, button3, button4};
                for (int i = 0; i < 4; ++i) sprite(buttons[i], 560, 180 + 60 * i);
                // Drawn after the go picture, which it overlaps: go covers x 541 to 590 and the
                // hand starts at 585.
                sprite(hand, 585, 15);
            },
            [&] {
                differ = 0;
                for (int y = 0; y < display::height; ++y)
                    for (int x = 0; x < display::width; ++x) differ += screen_seen[y][x] != display::memory[y][x];
            });
    };
    play_game(g);
    EXPECT_EQ(differ, 0);
}

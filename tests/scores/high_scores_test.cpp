// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/colours.h"
#include "input/commands.h"
#include "scores/high_scores.h"
#include "scores/screen_dir.h"

namespace {

using high_scores_screen = screen_dir;

// The initials cover letters, a full stop, a space and asterisks, and the last score is 0, so that
// a plain zero must be drawn too.
const std::string ten = "AAA 900\r\nB.C 800\r\nC C 700\r\n*** 600\r\nEEE 500\r\n"
                        "FFF 400\r\nGGG 300\r\nHHH 200\r\nIII 100\r\nJJJ 0\r\n";

// Rows whose initials box stands at (230, 50 + 30 r), counted from the top
// until one is missing.
int rows_shown() {
    int r = 0;
    // The height is tested first so that the read stays inside the display. Row 13 is probed at y
    // 50 + 390 + 25 = 465; row 14 would be at 495, past the 480 lines, so 13 is the most this can
    // return.
    while (50 + 30 * (r + 1) + 25 < display::height && display::memory[50 + 30 * (r + 1) + 25][230] == w_blue_grey)
        ++r;
    return r;
}

// Row r has its top at 50 + 30 r, so ten rows run from y 80 to 379, and everything from 380 down
// must be blank.
TEST_F(high_scores_screen, shows_each_record_in_a_row_with_its_score_ending_at_x_360) {
    write_file("scores", ten);
    hb.key(5, "Return");
    high_scores();
    EXPECT_EQ(rows_shown(), 10);
    EXPECT_GT(ink(0, 0, 200, 24), 100);    // the title
    EXPECT_GT(ink(200, 25, 380, 50), 100);  // "High Scores"
    for (int r = 1; r <= 10; ++r) {
        int top = 50 + 30 * r;
        EXPECT_EQ(pixel(280, top + 25), w_blue_grey) << r;
        EXPECT_GT(count(w_white, 230, top, 280, top + 25), 20) << r;  // the initials
        // The limit is low because the last row has a single digit to find.
        EXPECT_GT(count(w_white, 330, top, 360, top + 25), 5) << r;   // the score
        EXPECT_EQ(ink(361, top, 639, top + 29), 0) << r;
    }
    // "C C": the middle cell of the third row is empty.
    EXPECT_EQ(count(w_white, 250, 140, 263, 165), 0);
    // The same cell in the first row holds an A. Its ink shows that the check above looks in the
    // right place.
    EXPECT_GT(count(w_white, 250, 80, 263, 105), 10);
    EXPECT_EQ(ink(0, 380, 639, 479), 0);
}

// The last record is ended by the end of the file instead of a line feed; its row is the third, at
// y 140.
TEST_F(high_scores_screen, a_file_without_a_final_line_end_still_shows_its_last_record) {
    write_file("scores", "AAA 30\r\nBBB 20\r\nCCC 10");
    hb.key(5, "Return");
    high_scores();
    EXPECT_EQ(rows_shown(), 3);
    EXPECT_GT(count(w_white, 300, 140, 360, 165), 5);
}

// "AAAA 20" has one initial too many and the next line has control characters, so two of the four
// records remain. They must stand in adjoining rows, since rows_shown stops at the first gap. Of
// the fifty records, 13 fit on the screen.
TEST_F(high_scores_screen, damaged_missing_and_overlong_files_show_only_clean_rows_that_fit) {
    struct {
        const char* what;
        std::string bytes;
        int rows;
    } cases[] = {
        {"missing", "", 0},
        {"a damaged line among clean ones", "AAA 30\r\nAAAA 20\r\n\x01\x02\x03 5\r\nBBB 10\r\n", 2},
        {"fifty records", [] {
             std::string s;
             for (int i = 0; i < 50; ++i) s += "ZZZ " + std::to_string(50 - i) + "\r\n";
             return s;
         }(), 13},
    };
    for (auto& c : cases) {
        std::remove("scores");
        // No bytes means no file at all, as the old one has just been removed.
        if (!c.bytes.empty()) write_file("scores", c.bytes);
        probe_backend local;
        platform::install(&local);
        local.key(5, "Return");
        high_scores();
        EXPECT_EQ(rows_shown(), c.rows) << c.what;
        EXPECT_EQ(ink(0, 30, 199, 479), 0) << c.what << ": nothing strays to the left";
    }
    platform::install(&hb);
}

// The text at tick 3 comes before the command at tick 10, so a clock at exactly 10 shows both that
// the text was passed over and that the command ended the screen.
TEST_F(high_scores_screen, any_command_ends_it_but_a_printable_key_does_not) {
    const char* commands[] = {"Return", "Escape", "Up", "Down", "Left", "Right"};
    for (const char* name : commands) {
        probe_backend local;
        platform::install(&local);
        local.text(3, "ab 7");
        local.key(10, name);
        high_scores();
        EXPECT_EQ(local.ticks(), 10) << name;
    }
    probe_backend mouse;
    mouse.set_mouse(true);
    platform::install(&mouse);
    // Drops commands still waiting, since one of them could end the screen before the click does.
    flush_commands();
    headless::event click{};
    click.kind = headless::event::click;
    click.tick = 10;
    mouse.schedule(click);
    high_scores();
    EXPECT_GE(mouse.ticks(), 10);
    // The click may be noticed on its own tick or on the one after.
    EXPECT_LE(mouse.ticks(), 11);
    platform::install(&hb);
}

}  // namespace

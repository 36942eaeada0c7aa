// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The screen's words as the graphics library writes them: phrases, what a
// bar or a cleared screen takes away, and nothing kept unless asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/win.h"
#include "platform/graphics.h"
#include "platform/screen_text.h"
#include "support/on_screen.h"

namespace {

// Draws through windows and the graphics calls, then compares the phrases the screen text reports
// with the words a reader would see. Keeping is switched on after the base set-up and off before
// the base tear-down, so one test's words do not reach the next. The tests share that global state
// and rely on phrases coming back in a fixed order.
struct screen_text_test : on_screen {
    void SetUp() override {
        on_screen::SetUp();
        screen_text::keep(true);
    }
    void TearDown() override {
        screen_text::keep(false);
        on_screen::TearDown();
    }
};

std::vector<std::string> said() {
    std::vector<std::string> out;
    for (const screen_text::phrase& p : screen_text::shown()) out.push_back(p.text);
    return out;
}

TEST_F(screen_text_test, a_window_written_letter_by_letter_over_lines_reads_as_one_phrase_in_utf8) {
    win w(20, 70, 120, 100, 1, 15);
    w.display("Which town lies on \x92r\x9b?", 0);  // code page 858: Æ, ø
    EXPECT_EQ(said(), std::vector<std::string>{"Which town lies on Ærø?"});
}

TEST_F(screen_text_test, a_label_and_its_number_read_together_and_a_bar_over_the_number_takes_only_it) {
    win score(460, 12, 50, 20, 0, 15);
    score.display(40);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    // Right-justified text ends at x 460, where the number's window begins, so the two join as
    // "Score 40" although the number was drawn first.
    outtextxy(460, 12, "Score ");
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(0, 440, "Lives");
    EXPECT_EQ(said(), (std::vector<std::string>{"Score 40", "Lives"}));
    // Taken before the redraw, so the check shows that replacing 40 by 50 changes the generation.
    std::uint64_t before = screen_text::generation();
    score.display(50);
    EXPECT_NE(screen_text::generation(), before);
    EXPECT_EQ(said(), (std::vector<std::string>{"Score 50", "Lives"}));
    cleardevice();
    EXPECT_TRUE(said().empty());
}

TEST_F(screen_text_test, strings_written_while_marking_are_marked) {
    outtextxy(0, 0, "Stage ");
    screen_text::marking(true);
    win q(20, 70, 120, 100, 1, 15);
    q.display("Which river?", 0);
    screen_text::marking(false);
    outtextxy(0, 440, "Lives");
    std::vector<bool> marked;
    for (const screen_text::phrase& p : screen_text::shown()) marked.push_back(p.marked);
    // The trailing space of "Stage " is not part of the phrase. Both lists come from the same
    // phrases in the same order, so the flags line up with the words.
    EXPECT_EQ(said(), (std::vector<std::string>{"Stage", "Which river?", "Lives"}));
    EXPECT_EQ(marked, (std::vector<bool>{false, true, false}));
}

TEST_F(screen_text_test, nothing_is_kept_unless_a_back_end_asks) {
    // Undoes what the fixture switched on; the tear-down switches it off once more.
    screen_text::keep(false);
    outtextxy(0, 0, "Start");
    EXPECT_TRUE(screen_text::shown().empty());
}

}  // namespace

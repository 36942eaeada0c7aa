// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/colours.h"
#include "gfx/win.h"
#include "gfx/wrap.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "support/on_screen.h"

namespace {

class win_test : public on_screen {
protected:
    void SetUp() override {
        on_screen::SetUp();
        // Widths and heights depend on the current font and size. Setting them to those of window
        // text makes the tests measure what wrapping and drawing use, and USER_CHAR_SIZE is what
        // puts the scale on the next line into effect.
        settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(window_text_scale, 100, window_text_scale, 100);
    }
    static int tw(const char* s) { return textwidth(s); }
    // Gives one line number for each character, so a single comparison checks both where the text
    // breaks and that no character was dropped.
    static std::vector<int> lines(const wrapped_text& w) {
        std::vector<int> out;
        for (auto& p : w.chars) out.push_back(p.line);
        return out;
    }
    // Reads the graphics state directly, because a viewport left behind by a window would shift or
    // clip whatever is drawn next.
    static void expect_whole_screen_viewport(const char* after) {
        SCOPED_TRACE(after);
        const auto& v = graphics_state::g.view;
        EXPECT_EQ(v.left, 0);
        EXPECT_EQ(v.top, 0);
        EXPECT_EQ(v.right, 639);
        EXPECT_EQ(v.bottom, 479);
        EXPECT_FALSE(v.clip);
    }
    static std::vector<std::uint8_t> frame() {
        return {&display::memory[0][0], &display::memory[0][0] + 640 * 480};
    }
};

}  // namespace

TEST_F(win_test, wrap_measures_each_word_with_its_trailing_space) {
    const int a = char_advance('a'), b = char_advance('b'), sp = char_advance(' ');
    ASSERT_GT(sp, 0);
    // Where the character after "ab " starts: the left margin of 5 plus three advances.
    const int after_ab = 5 + a + b + sp;
    struct {
        const char* text;
        float width;
        std::vector<int> lines;
    } cases[] = {
        {"abc", 10.0f + tw("abc"), {0, 0, 0}},
        {"abc ", 10.0f + tw("abc"), {1, 1, 1, 1}},  // fits only without its space
        {"abc ", 10.0f + tw("abc "), {0, 0, 0, 0}},
        {"ab cd", float(after_ab + tw("cd") + 5), {0, 0, 0, 0, 0}},
        {"ab cd", float(after_ab + tw("cd") + 4), {0, 0, 0, 1, 1}},
        // A run of spaces: each is a word of its own and can itself wrap.
        {"ab    c", float(after_ab + 2 * sp + 5), {0, 0, 0, 0, 0, 1, 1}},
        {"abcdefghij", 30.0f, std::vector<int>(10, 1)},  // the first word too wide starts on line 1
        {"", 100.0f, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" in " << c.width);
        wrapped_text w = wrap_text(c.text, c.width);
        EXPECT_EQ(lines(w), c.lines);
        EXPECT_EQ(w.lines, c.lines.empty() ? 0 : c.lines.back() + 1);
        EXPECT_EQ(w.line_height, textheight("Ag"));
    }

    // Positions advance character by character; a new line starts at 5.
    wrapped_text w = wrap_text("ab    c", float(after_ab + 2 * sp + 5));
    std::vector<int> xs;
    for (auto& p : w.chars) xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<int>{5, 5 + a, 5 + a + b, after_ab, after_ab + sp, 5, 5 + sp}));
    EXPECT_EQ(std::string(1, w.chars[5].c), " ");
}

TEST_F(win_test, wrap_reports_a_word_that_runs_past_the_right_edge) {
    const std::string long_word(100, 'm');
    wrapped_text w = wrap_text(long_word + " and more", 200.0f);
    // The long word has 100 characters and " and more" adds 9, so the spaces are kept as
    // characters of their own.
    ASSERT_EQ(w.chars.size(), 109u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(w.chars[i].line, 1);
    EXPECT_EQ(w.chars[99].x, 5 + 99 * char_advance('m'));
    // Index 100 is the space that belongs to the long word, so 101 is the a of "and", the first
    // character that can move to the next line.
    EXPECT_EQ(w.chars[101].line, 2);
    EXPECT_EQ(w.lines, 3);
    EXPECT_TRUE(w.too_wide);
    // right is where the last m ends, not where it starts, and here that lies beyond the window's
    // 200.
    EXPECT_EQ(w.right, 5 + 100 * char_advance('m'));

    wrapped_text fits = wrap_text("short words only", 400.0f);
    EXPECT_FALSE(fits.too_wide);
    EXPECT_EQ(fits.lines, 1);
}

TEST_F(win_test, a_double_quote_is_two_overlapping_single_quotes) {
    const int q = tw("'");
    wrapped_text w = wrap_text("a\"b", 400.0f);
    ASSERT_EQ(w.chars.size(), 3u);
    // The second quote starts a third of a quote early. With q = 6 it is offset by 6 - 2 = 4, and
    // the pair advances by 2 * 6 - 2 = 10.
    EXPECT_EQ(w.chars[2].x, 5 + char_advance('a') + 2 * q - q / 3);

    win box(100, 100, 200, 40, w_blue_grey, w_white);
    box.display("\"", 0);
    auto shown = frame();

    // Repaints the same area to cover the first result. The two single quotes are then drawn by
    // hand to give the expected frame.
    win plain(100, 100, 200, 40, w_blue_grey, w_white);
    setviewport(100, 100, 300, 140, 1);
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    outtextxy(5, 0, "'");
    outtextxy(5 + q - q / 3, 0, "'");
    setviewport(0, 0, 639, 479, 0);
    EXPECT_EQ(shown, frame());
    // Guards against two frames that match only because no quote was drawn.
    EXPECT_FALSE(ink(w_blue_grey).empty());
}

TEST_F(win_test, display_fills_the_window_and_keeps_every_line_inside_it) {
    win w(40, 180, 470, 50, w_dark_grey, w_white);
    box b = ink();
    EXPECT_EQ(b.left, 40);
    EXPECT_EQ(b.top, 180);
    // The far edges are inclusive: 40 + 470 = 510 and 180 + 50 = 230.
    EXPECT_EQ(b.right, 510);
    EXPECT_EQ(b.bottom, 230);

    // A 100-character word and lines below the bottom are clipped by the window.
    w.display((std::string(100, 'W') + " tail of the text runs on well below the window's bottom edge " +
               std::string(30, 'x') + " more words")
                  .c_str(),
              0);
    b = ink();
    EXPECT_EQ(b.left, 40);
    EXPECT_EQ(b.right, 510);
    EXPECT_EQ(b.bottom, 230);
    // Line 0 is left empty: its first word did not fit.
    const int lh = textheight("Ag");
    for (int y = 181; y < 180 + lh / 2; ++y)
        for (int x = 41; x < 510; ++x) ASSERT_EQ(pixel(x, y), w_dark_grey) << x << "," << y;
    bool white_on_line_1 = false;
    for (int x = 45; x < 510; ++x) white_on_line_1 |= pixel(x, 180 + lh + lh / 2) == w_white;
    EXPECT_TRUE(white_on_line_1);
}

TEST_F(win_test, slow_display_waits_one_tick_after_each_character) {
    win w(0, 70, 610, 100, w_blue_grey, w_white);
    // A double quote is drawn as two marks but waits only once, so the ten characters of the first
    // text take ten ticks. Spaces wait as well, which gives 4 for "a  b".
    struct {
        const char* text;
        int slow;
        std::int64_t ticks;
    } cases[] = {{"Who \"won\"?", 1, 10}, {"Who \"won\"?", 0, 0}, {"", 1, 0}, {"a  b", 1, 4}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::int64_t start = hb.ticks();
        w.display(c.text, c.slow);
        EXPECT_EQ(hb.ticks() - start, c.ticks);
    }
}

TEST_F(win_test, display_of_a_number_writes_it_at_double_size_in_the_corner) {
    // INT_MIN is included because its positive value does not fit in an int, so code that negates
    // before printing digits would go wrong.
    for (int n : {0, 7, -42, 12345, INT_MIN}) {
        SCOPED_TRACE(n);
        win counter(300, 20, 50, 20, w_black, w_white);
        counter.display(n);
        auto shown = frame();
        EXPECT_FALSE(ink().empty());

        // Starts again from an empty screen. The window's fill is black too, so only the digits
        // need to be redrawn.
        display::clear_memory();
        setfillstyle(SOLID_FILL, w_black);
        // Uses the window's own rectangle with clipping on, so a number too long for it is cut off
        // in the same place in both frames.
        setviewport(300, 20, 350, 40, 1);
        setcolor(w_white);
        setusercharsize(200, 100, 200, 100);
        outtextxy(0, 0, std::to_string(n).c_str());
        setviewport(0, 0, 639, 479, 0);
        EXPECT_EQ(shown, frame());
    }
}

TEST_F(win_test, every_window_operation_ends_on_the_whole_screen_unclipped) {
    win w(100, 100, 120, 60, w_deep_blue, w_yellow);
    expect_whole_screen_viewport("constructor");
    // open_win is the one call that leaves the window's viewport in place. It has to be paired
    // with close_win before anything is drawn in screen coordinates.
    w.open_win();
    EXPECT_TRUE(graphics_state::g.view.clip);
    EXPECT_EQ(graphics_state::g.view.left, 100);
    EXPECT_EQ(graphics_state::g.view.right, 220);
    EXPECT_EQ(graphics_state::g.view.bottom, 160);
    w.close_win();
    expect_whole_screen_viewport("close_win");
    w.clear();
    expect_whole_screen_viewport("clear");
    w.display("some text that wraps in the window", 0);
    expect_whole_screen_viewport("display text");
    w.display("slow", 1);
    expect_whole_screen_viewport("display slow text");
    w.display(-5);
    expect_whole_screen_viewport("display number");
    display_initials("ABC", 220, 300, 180, 97, w_blue_grey, w_white);
    expect_whole_screen_viewport("display_initials");
    // Initials are drawn centred on their points, while other text expects its position to be the
    // top left corner, so the justification must be back at left and top afterwards.
    EXPECT_EQ(graphics_state::g.horiz, LEFT_TEXT);
    EXPECT_EQ(graphics_state::g.vert, TOP_TEXT);
    EXPECT_EQ(getcolor(), w_white);
}

TEST_F(win_test, initials_are_centred_in_the_thirds_of_their_box) {
    // The centres are measured from the box's own corner, because the letters are drawn inside its
    // viewport. In the first box, the 40 for the first letter is x = 260 on the screen.
    struct {
        int x, y, width, height;
        int centre_x[3], centre_y;
    } boxes[] = {
        {220, 300, 180, 97, {40, 100, 160}, 29},
        {230, 80, 50, 25, {10, 27, 43}, 7},
    };
    for (auto& c : boxes) {
        SCOPED_TRACE(c.width);
        display::clear_memory();
        display_initials("QmB", c.x, c.y, c.width, c.height, w_blue_grey, w_white);
        auto shown = frame();
        // Reads back the size that display_initials settled on, so the expected frame can be drawn
        // with the same one.
        int mx = graphics_state::g.user_mx, my = graphics_state::g.user_my;
        // A capital B has to fill at least a third of the width and nine tenths of the height. For
        // the first box that is 60 and 87.3, and for the second 16, after integer division, and
        // 22.5.
        EXPECT_GE(textwidth("B"), c.width / 3);
        EXPECT_GE(textheight("B"), 0.9 * c.height);

        display::clear_memory();
        setviewport(c.x, c.y, c.x + c.width, c.y + c.height, 1);
        setfillstyle(SOLID_FILL, w_blue_grey);
        bar(0, 0, c.width, c.height);
        setusercharsize(mx, 100, my, 100);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        outtextxy(c.centre_x[0], c.centre_y, "Q");
        outtextxy(c.centre_x[1], c.centre_y, "m");
        outtextxy(c.centre_x[2], c.centre_y, "B");
        // Put back before the next box, since the justification would otherwise stay centred.
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setviewport(0, 0, 639, 479, 0);
        EXPECT_EQ(shown, frame());

        // The smallest sizes that fill the box: one step less is too small.
        setusercharsize(mx - 10, 100, 100, 100);
        EXPECT_LT(textwidth("B"), c.width / 3);
        setusercharsize(mx, 100, my - 10, 100);
        EXPECT_LT(textheight("B"), 0.9 * c.height);
    }
}

TEST_F(win_test, initials_stop_at_the_end_of_a_short_string) {
    const std::unique_ptr<char[]> one(new char[2]{'Q', 0});  // on the heap, so a read past it is caught
    display_initials(one.get(), 220, 300, 180, 97, w_blue_grey, w_white);
    int first = 0, others = 0;
    for (int y = 300; y <= 397; ++y)
        for (int x = 220; x <= 400; ++x)
            if (pixel(x, y) == w_white) ++(x < 220 + 100 ? first : others);
    EXPECT_GT(first, 0);
    EXPECT_EQ(others, 0);
}

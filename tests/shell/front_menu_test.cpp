// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/sound_level.h"
#include "scores/screen_dir.h"
#include "shell/front_menu.h"

namespace {

// What the menu shows while it waits: the hand's row, the sound icon, whether
// the screen has been cleared since the test marked it, and whether the
// menu's green foot line is there.
struct view {
    // Stays -1 when no hand is on the picture stack, as on the score and help screens.
    int hand_top;
    bitmap* icon;
    bool marked;
    // True by default, so the expected views below mention it only where the menu is gone.
    bool menu = true;
    bool operator==(const view&) const = default;
};

// Lets a failed comparison print views by icon name instead of by address; any other bitmap, or
// none, is "-".
std::ostream& operator<<(std::ostream& out, const view& v) {
    const char* icon = v.icon == sound0 ? "sound0" : v.icon == sound1 ? "sound1" : v.icon == sound2 ? "sound2" : "-";
    return out << "{" << v.hand_top << " " << icon << (v.marked ? " marked" : "") << (v.menu ? "}" : " no menu}");
}

class front_menu_test : public screen_dir {
protected:
    // Holds one entry per change and not per idle call, so the expected lists do not depend on how
    // often the program waits.
    std::vector<view> seen;
    const int mark_x = 635, mark_y = 475;

    // The sprites and the score file have to exist before load_resource_set reads them. Each
    // sprite gets a colour of its own, which lets the tests find it on the screen by counting
    // pixels.
    void SetUp() override {
        screen_dir::SetUp();
        write_sprite("hand", w_yellow);
        write_sprite("sound0", w_red);
        write_sprite("sound1", w_light_green);
        write_sprite("sound2", w_light_blue);
        write_file("scores", "AAA 90\r\n");
        load_resource_set();
        hb.on_idle = [this] {
            // The mark is set once, at the first wait, and never again. A later clearing of the
            // screen removes it for good, so `marked` tells a full redraw from a change of the
            // hand or icon alone.
            if (seen.empty()) display::memory[mark_y][mark_x] = w_magenta;
            view v{-1, nullptr, pixel(mark_x, mark_y) == w_magenta, count(w_mid_green, 0, 439, 639, 460) > 0};
            // The hand is recognised by its bitmap and its column 310, the icon by its place at
            // (150, 200) whatever its bitmap, since the bitmap is what gets recorded.
            for (int i = 0; i < num_pict; ++i) {
                const pict_stack_element& e = pict_stack[i];
                if (e.pict_ptr->bitmap_ptr == hand && e.left == 310) v.hand_top = e.top;
                if (e.left == 150 && e.top == 200) v.icon = e.pict_ptr->bitmap_ptr;
            }
            if (seen.empty() || !(seen.back() == v)) seen.push_back(v);
        };
    }
    void TearDown() override {
        release_resource_set();
        screen_dir::TearDown();
    }
    void keys(std::vector<std::string> names) {
        // The first key comes at tick 20 and the others 10 ticks apart, which leaves the menu time
        // to wait, and so to be recorded, between two keys.
        std::int64_t t = 10;
        for (auto& n : names) hb.key(t += 10, n);
    }
};

TEST_F(front_menu_test, first_pass_draws_everything_with_the_hand_at_start_and_the_level_1_icon) {
    keys({"Escape"});
    run_front_menu();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), (view{105, sound1, true}));
    EXPECT_EQ(sound_level, 1);
    EXPECT_EQ(num_pict, 0);  // Exit takes the icon and the hand away
    // The two areas are the 50x50 squares where the hand and the icon stood, so this shows that
    // they are gone from the screen as well as from the stack.
    EXPECT_EQ(count(w_yellow, 310, 105, 359, 154) + count(w_light_green, 150, 200, 199, 249), 0);
    // Title, labels, instructions, notice and version.
    EXPECT_GT(ink(0, 0, 200, 30), 100);
    for (int n = 0; n < 4; ++n) {
        EXPECT_GT(ink(150, 110 + 50 * n, 300, 135 + 50 * n), 50) << n;
        // The labels must end before column 310, where the hand is drawn.
        EXPECT_EQ(ink(301, 110 + 50 * n, 309, 135 + 50 * n), 0) << n;
    }
    EXPECT_GT(ink(20, 399, 620, 420), 300);
    EXPECT_GT(count(w_mid_green, 0, 439, 639, 460), 300);
}

TEST_F(front_menu_test, the_hand_follows_the_arrows_and_wraps_at_both_ends) {
    keys({"Up", "Down", "Down", "Left", "Right", "Down", "Down", "Down", "Escape"});
    run_front_menu();
    std::vector<int> rows;
    for (auto& v : seen) rows.push_back(v.hand_top);
    // Up from 105 wraps to 255 and Down from there returns to 105. Left and Right at 155 add no
    // entry, so they move nothing.
    EXPECT_EQ(rows, (std::vector<int>{105, 255, 105, 155, 205, 255, 105}));
}

TEST_F(front_menu_test, sound_cycles_1_2_0_1_changing_only_the_icon) {
    keys({"Down", "Down", "Return", "Return", "Return", "Escape"});
    run_front_menu();
    // The mark survives all three presses of Return, so only the icon was redrawn.
    EXPECT_EQ(seen, (std::vector<view>{{105, sound1, true},
                                       {155, sound1, true},
                                       {205, sound1, true},
                                       {205, sound2, true},
                                       {205, sound0, true},
                                       {205, sound1, true}}));
    EXPECT_EQ(sound_level, 1);
}

TEST_F(front_menu_test, after_high_scores_the_whole_menu_is_drawn_again_with_the_hand_there) {
    // "Sound" first: its pass must not keep the next one from redrawing.
    keys({"Down", "Down", "Return", "Up", "Return", "Return", "Escape"});
    run_front_menu();
    // The hand comes back at 155, the row it left from, and the missing mark in the last view
    // shows that the screen was cleared and drawn again.
    EXPECT_EQ(seen, (std::vector<view>{{105, sound1, true},
                                       {155, sound1, true},
                                       {205, sound1, true},
                                       {205, sound2, true},
                                       {155, sound2, true},
                                       {-1, nullptr, false, false},  // the score screen
                                       {155, sound2, false}}));
}

TEST_F(front_menu_test, help_shows_the_help_screen_and_comes_back) {
    write_file("help.txt", "Line one\n");
    keys({"Up", "Return"});
    // keys has used ticks 20 and 30, so this Return leaves the help screen and the Escape after it
    // ends the menu.
    hb.key(40, "Return");
    hb.key(50, "Escape");
    run_front_menu();
    EXPECT_EQ(seen, (std::vector<view>{{105, sound1, true},
                                       {255, sound1, true},
                                       {-1, nullptr, false, false},
                                       {255, sound1, false}}));
}

TEST(switch_sound, cycles_the_level_and_keeps_the_screen) {
    // The level is global and other tests use it, so it is put back at the end.
    int before = sound_level;
    int levels[3];
    sound_level = 0;
    for (int& l : levels) {
        // Set again before each call, so that the 0 found afterwards can only come from
        // switch_sound.
        rewrite_front_screen = 1;
        switch_sound();
        l = sound_level;
        EXPECT_EQ(rewrite_front_screen, 0);
    }
    EXPECT_EQ(levels[0], 1);
    EXPECT_EQ(levels[1], 2);
    EXPECT_EQ(levels[2], 0);
    sound_level = before;
}

}  // namespace

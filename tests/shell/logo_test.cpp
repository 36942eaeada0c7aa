// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/sound_level.h"
#include "input/commands.h"
#include "platform/keyboard.h"
#include "scores/screen_dir.h"
#include "shell/logo.h"

namespace {

class logo_and_intro : public screen_dir {
protected:
    void SetUp() override {
        screen_dir::SetUp();
        // Each frame and fruit of the row a colour and a tune of its own, so
        // the speaker tells which pictures were shown, and when.
        const char* names[] = {"face0", "face1", "face2", "face3", "face4", "strawb", "plum", "banana", "pineappl"};
        for (int i = 0; i < 9; ++i) {
            write_sprite(names[i], 1 + i);
            write_file(std::string(names[i]) + ".no1", std::to_string(tune_of(i)) + "\n");
        }
        load_resource_set();
        keyboard::clear();  // without polling, so no tick passes
        mouse_present = 0;
        sound_level = 1;
    }
    void TearDown() override {
        release_resource_set();
        screen_dir::TearDown();
    }
    static int tune_of(int i) { return i < 5 ? 100 * (i + 1) : 1000 * (i - 4); }

    // Tunes played, in order, and the tick each one started.
    std::vector<int> tunes() const {
        std::vector<int> out;
        for (auto& [tick, hz] : hb.speaker_changes)
            if (hz) out.push_back(hz);
        return out;
    }
    std::int64_t last_tune_tick() const {
        std::int64_t t = -1;
        for (auto& [tick, hz] : hb.speaker_changes)
            if (hz) t = tick;
        return t;
    }
    static std::vector<int> slot(int fruit) { return {100, 200, 300, 400, 500, fruit}; }
    static std::vector<int> join(std::vector<std::vector<int>> parts) {
        std::vector<int> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    void expect_row_removed() {
        EXPECT_EQ(num_pict, 0);
        EXPECT_EQ(count(w_black, 130, 363, 510, 453), 381 * 91);
    }
};

TEST_F(logo_and_intro, without_input_the_row_fills_with_four_fruit_held_for_two_seconds) {
    intro_animation();
    EXPECT_EQ(tunes(), join({slot(1000), slot(2000), slot(3000), slot(4000)}));
    // After the pineapple's tune (one tick) and its 300 ms, the 2000 ms hold.
    EXPECT_EQ(hb.ticks(), last_tune_tick() + 1 + 6 + 37);
    expect_row_removed();
}

TEST_F(logo_and_intro, is_silent_and_lasts_24_frames_and_the_hold_at_sound_level_0) {
    sound_level = 0;
    intro_animation();
    EXPECT_TRUE(hb.speaker_changes.empty());
    EXPECT_EQ(hb.ticks(), 24 * 6 + 37);
}

TEST_F(logo_and_intro, a_letter_typed_changes_nothing) {
    hb.text(20, "a");
    hb.text(60, "Q ");
    intro_animation();
    EXPECT_EQ(tunes(), join({slot(1000), slot(2000), slot(3000), slot(4000)}));
    EXPECT_EQ(hb.ticks(), last_tune_tick() + 1 + 6 + 37);
}

TEST_F(logo_and_intro, return_in_the_second_slots_third_frame_ends_it_with_the_plum_and_no_hold) {
    bool pressed = false;
    hb.on_wait = [&] {
        if (pressed) return;
        for (int i = 0; i < num_pict; ++i)
            if (pict_stack[i].pict_ptr->bitmap_ptr == face2 && pict_stack[i].left == 250) {
                hb.key(hb.ticks() + 1, "Return");
                pressed = true;
            }
    };
    intro_animation();
    ASSERT_TRUE(pressed);
    // The slot's last frames and its fruit still show; slots three and four never do.
    EXPECT_EQ(tunes(), join({slot(1000), slot(2000)}));
    EXPECT_EQ(hb.ticks(), last_tune_tick() + 1);
    expect_row_removed();
}

TEST_F(logo_and_intro, draws_the_logo_box_oval_and_texts_in_their_colours) {
    logo();
    struct {
        int x, y, colour;
    } points[] = {
        {0, 0, w_dark_grey},     {639, 479, w_dark_grey},   {123, 44, w_dark_grey}, {124, 44, w_black},
        {126, 240, w_black},     {513, 241, w_black},       {514, 242, w_dark_grey}, {127, 47, w_light_green},
        {510, 238, w_light_green}, {140, 110, w_light_green}, {162, 110, w_black},   {474, 110, w_black},
        {170, 110, w_white},     {318, 230, w_light_green},
    };
    for (auto& p : points) EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    // The word: a black face over a stepped grey shadow.
    EXPECT_GT(count(w_black, 200, 75, 440, 145), 500);
    EXPECT_GT(count(w_light_grey, 200, 75, 440, 145), 100);
    EXPECT_GT(count(w_dark_grey, 200, 75, 440, 145), 100);
    EXPECT_GT(count(w_black, 130, 165, 505, 225), 300);  // COMPUTER, SOFTWARE
    EXPECT_GT(count(w_white, 100, 265, 540, 305), 300);  // presents : Marvolan
}

}  // namespace

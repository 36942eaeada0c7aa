// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/selector.h"
#include "gfx/sound_level.h"
#include "gfx/sprite_files.h"
#include "support/on_screen.h"

using namespace gfx_files;

namespace {

// Every sprite here is a solid square with a one-step tune of its own pitch,
// so what was drawn and what played can both be told apart.
class selector_test : public on_screen {
protected:
    // Fills the globals by hand instead of loading files. The order of the list matters: hand gets
    // colour 1, facesad 2 and face0 to face4 get 3 to 7, and each pitch is 100 times the colour.
    // The tests below expect these numbers.
    void SetUp() override {
        on_screen::SetUp();
        int colour = 1;
        for (bitmap** b : {&hand, &facesad, &face0, &face1, &face2, &face3, &face4}) {
            *b = new bitmap(temp_base("absent").c_str(), 50, 50);
            for (auto& column : (*b)->colour)
                for (auto& c : column) c = static_cast<std::uint8_t>(colour);
            for (auto& column : (*b)->used)
                for (auto& u : column) u = 1;
            std::string tune = temp_base("tune" + std::to_string(colour));
            write_file(tune, std::to_string(100 * colour));
            (*b)->noise1 = new noise(tune.c_str());
            ++colour;
        }
        // At level 1 a picture plays noise1, the only tune set here.
        sound_level = 1;
    }
    void TearDown() override {
        // The face stays on screen between calls, so it has to be taken off before its bitmap is
        // deleted. Selectors are locals of the tests and have already removed their hands.
        show_face(-2);
        EXPECT_EQ(num_pict, 0);
        for (bitmap** b : {&hand, &facesad, &face0, &face1, &face2, &face3, &face4}) del(*b);
        sound_level = 0;
        on_screen::TearDown();
    }
    // Pitches played since the last call.
    std::vector<int> played() {
        std::vector<int> out;
        // A pitch of 0 is the silence after a tune, so it is left out. Each one-step tune then
        // counts once, even when the same pitch is played twice running.
        for (auto& [tick, hz] : hb.speaker_changes)
            if (hz) out.push_back(hz);
        hb.speaker_changes.clear();
        return out;
    }
};

}  // namespace

TEST_F(selector_test, a_new_selector_is_at_entry_1_and_shows_nothing) {
    selector s(100, 200, 60, 4);
    EXPECT_EQ(s.selection(), 1);
    EXPECT_EQ(s.pointer, nullptr);
    EXPECT_EQ(num_pict, 0);
    EXPECT_TRUE(ink().empty());
}

TEST_F(selector_test, steps_wrap_around_and_return_the_new_entry) {
    selector s(100, 200, 60, 4);
    // Entry n sits at 200 + (n - 1) * 60, so entry 4 puts the hand at y = 380.
    s.point_at(4);
    EXPECT_EQ(pict_stack[0].top, 200 + 3 * 60);
    EXPECT_EQ(pict_stack[0].left, 100);
    // Unlike the built-in postfix operators, these return the entry after the step. From 4 of 4
    // the step wraps to 1.
    EXPECT_EQ(s++, 1);
    EXPECT_EQ(pict_stack[0].top, 200);
    EXPECT_EQ(s--, 4);
    EXPECT_EQ(s--, 3);
    EXPECT_EQ(s++, 4);
    EXPECT_EQ(s.selection(), 4);
    EXPECT_EQ(num_pict, 1);
    EXPECT_EQ(pixel(100, 200), 0);  // the old places were repaired
    EXPECT_EQ(pixel(100, 380), 1);
    // One tune for point_at and one for each of the four steps, since every move shows the hand
    // anew.
    EXPECT_EQ(played(), (std::vector<int>{100, 100, 100, 100, 100}));

    selector one(300, 50, 40, 1);
    one.point_at(1);
    // Discards the tune that point_at played, so that only the two steps are counted below.
    played();
    EXPECT_EQ(one++, 1);
    EXPECT_EQ(one--, 1);
    EXPECT_EQ(played(), (std::vector<int>{100, 100}));  // redrawn each time
    // The first selector's hand is still shown next to this one.
    EXPECT_EQ(num_pict, 2);
}

TEST_F(selector_test, hide_takes_the_hand_off_and_keeps_the_entry) {
    {
        selector s(100, 200, 0, 3);
        s.point_at(3);
        EXPECT_EQ(pict_stack[0].top, 200);  // gap 0: every entry at the same place
        s.hide();
        // Hiding a hand that is already hidden changes nothing.
        s.hide();
        EXPECT_EQ(s.pointer, nullptr);
        EXPECT_EQ(num_pict, 0);
        EXPECT_EQ(s.selection(), 3);
        // The entry outlives the hidden hand, so selection() is enough to bring the hand back
        // where it was.
        s.point_at(s.selection());
        EXPECT_EQ(pixel(100, 200), 1);
    }
    EXPECT_EQ(num_pict, 0);  // the destructor hid it
    EXPECT_EQ(pixel(100, 200), 0);
}

TEST_F(selector_test, an_entry_out_of_range_ends_the_program_abnormally) {
    // 0 and 5 are the nearest values outside the range 1 to 4. Each case runs in a child process,
    // because the call ends the program.
    for (int p : {0, 5, -1}) {
        EXPECT_EXIT(
            {
                selector s(100, 200, 60, 4);
                s.point_at(p);
            },
            testing::ExitedWithCode(3),
            "^point_at error " + std::to_string(p) + "\nAbnormal program termination\n$");
    }
}

TEST_F(selector_test, show_face_replaces_the_face_on_every_call) {
    // State -1 is the sad face with colour 2, and state k from 0 to 4 has colour k + 3. The last
    // row repeats state 4 to show that an unchanged face is drawn and played again.
    struct {
        int state, colour;
    } looks[] = {{-1, 2}, {0, 3}, {1, 4}, {2, 5}, {3, 6}, {4, 7}, {4, 7}};
    for (auto& l : looks) {
        SCOPED_TRACE(l.state);
        show_face(l.state);
        ASSERT_EQ(num_pict, 1);
        EXPECT_EQ(pict_stack[0].left, 490);
        EXPECT_EQ(pict_stack[0].top, 430);
        EXPECT_EQ(pixel(490, 430), l.colour);
        // The sprite's far corner: 490 + 49 and 430 + 49.
        EXPECT_EQ(pixel(539, 479), l.colour);
        EXPECT_EQ(played(), std::vector<int>{100 * l.colour});  // again, even when unchanged
    }
    show_face(-2);
    EXPECT_EQ(num_pict, 0);
    EXPECT_EQ(pixel(490, 430), 0);
    // With no face left to take off, -2 does nothing, and it plays no tune either time.
    show_face(-2);
    EXPECT_EQ(num_pict, 0);
    EXPECT_TRUE(played().empty());
}

TEST_F(selector_test, show_face_out_of_range_ends_the_program_abnormally) {
    // The nearest values on either side of the accepted range, -2 to 4.
    for (int state : {5, -3}) {
        EXPECT_EXIT(show_face(state), testing::ExitedWithCode(3),
                    "^show_face error Abnormal program termination\n$");
    }
}

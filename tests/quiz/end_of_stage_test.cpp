// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auto_player.h"
#include "input/commands.h"
#include "platform/keyboard.h"
#include "quiz/end_of_stage.h"
#include "quiz/stage_names.h"
#include "quiz_screen.h"

namespace {

// Notes every picture on the stack at every tick.
class watching_backend : public headless::backend {
public:
    // A picture counts as new by its bitmap and top left corner together. The bitmap is only
    // pointed at, not copied.
    struct placed {
        bitmap* b;
        int x, y;
    };
    std::vector<placed> seen;

    // Steps one tick at a time, so that a picture shown for part of a longer wait isn't missed.
    // One that stays up for many ticks is noted once, and so would be two alike at the same place.
    void wait_until(std::int64_t tick) override {
        while (ticks() < tick) {
            headless::backend::wait_until(ticks() + 1);
            for (int n = 0; n < num_pict; ++n) {
                placed p{pict_stack[n].pict_ptr->bitmap_ptr, pict_stack[n].left, pict_stack[n].top};
                bool known = false;
                for (const placed& q : seen) known = known || (q.b == p.b && q.x == p.x && q.y == p.y);
                if (!known) seen.push_back(p);
            }
        }
    }
};

class end_of_stage_test : public quiz_screen<watching_backend> {};

}  // namespace

// A corner strictly inside 150..490 by 169..289 moves down by 120, and the bounds themselves stay
// put: y 170 becomes 290 and 288 becomes 408, but 169 and 289 are kept, as are x 150 and 490.
TEST(fruit_y, moves_a_fruit_off_the_text_only) {
    struct {
        int x, y, placed;
    } cases[] = {
        {200, 200, 320}, {100, 200, 200}, {200, 289, 289}, {200, 169, 169}, {200, 170, 290},
        {200, 288, 408}, {150, 200, 200}, {151, 200, 320}, {489, 200, 320}, {490, 200, 200},
    };
    for (auto& c : cases) EXPECT_EQ(fruit_y(c.x, c.y), c.placed) << c.x << "," << c.y;
}

TEST_F(end_of_stage_test, scatters_sixty_fruit_and_takes_them_away_leaving_the_text_with_holes) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    sound_level = 2;
    keyboard::push(13, 0);  // typed before the display: thrown away
    // The display lasts 120 ticks, so tick 40 falls well inside it.
    hb.key(hb.ticks() + 40, "Escape");  // typed during it: kept for the next prompt
    std::int64_t before = hb.ticks();
    std::size_t heard = hb.speaker_changes.size();

    end_of_stage(2, true);

    EXPECT_EQ(sound_level, 2);
    EXPECT_EQ(hb.speaker_changes.size(), heard) << "the fruit made a sound";
    EXPECT_EQ(hb.ticks() - before, 60 * 2);  // each 100 ms wait starts on a tick and lasts two
    EXPECT_EQ(num_pict, 0);
    ASSERT_EQ(keyboard::waiting(), 1);
    EXPECT_EQ(get_command(), Exit);

    // Entries are distinct, so this also demands sixty different places.
    ASSERT_EQ(hb.seen.size(), 60u);
    for (auto& p : hb.seen) {
        EXPECT_EQ(p.b, plum);
        EXPECT_TRUE(p.x >= 0 && p.x <= 579 && p.y >= 0 && p.y <= 419 + 120) << p.x << "," << p.y;
        EXPECT_FALSE(169 < p.y && p.y < 289 && 150 < p.x && p.x < 490) << p.x << "," << p.y;
    }

    // What is left: the two lines of text, black wherever a fruit stood on them.
    std::vector<std::uint8_t> expected(display::height * display::width);
    // The second function copies the picture while the first one's drawing is still in display
    // memory. The comparison further down reads the real screen again, so it must be back by then.
    quiz_play::on_scratch(
        [] {
            cleardevice();
            setusercharsize(300, 100, 300, 100);
            setcolor(w_red);
            settextjustify(CENTER_TEXT, CENTER_TEXT);
            outtextxy(319, 239, "End of Stage 2");
            setusercharsize(200, 100, 200, 100);
            outtextxy(319, 269, "Stegoceras");
        },
        [&] { std::memcpy(expected.data(), display::memory, expected.size()); });
    // Only pixels the plum really uses turn black. Without the width check a fruit over the right
    // edge would blacken the start of the next row.
    for (auto& p : hb.seen)
        for (int x = 0; x < 50; ++x)
            for (int y = 0; y < 50; ++y)
                if (plum->used[x][y] && p.x + x < display::width && p.y + y < display::height)
                    expected[(p.y + y) * display::width + p.x + x] = 0;
    // The red pixels are counted too, because two blank screens would also agree.
    int differ = 0, red = 0;
    for (int i = 0; i < display::height * display::width; ++i) {
        differ += (&display::memory[0][0])[i] != expected[i];
        red += expected[i] == w_red;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(red, 100);
}

// Three levels are tried, since a call that left one fixed level behind would still pass with that
// level alone.
TEST_F(end_of_stage_test, gives_back_every_sound_level) {
    for (int level : {0, 1, 2}) {
        sound_level = level;
        end_of_stage(1, false);
        EXPECT_EQ(sound_level, level);
    }
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/sound_level.h"
#include "gfx/sprite_files.h"
#include "support/on_screen.h"

using namespace gfx_files;

namespace {

// A sprite made in memory: pixel(x, y) gives its colours, 0 transparent.
std::unique_ptr<bitmap> sprite(const std::function<int(int, int)>& pixel) {
    // No file has this base, so the bitmap starts out transparent and without tunes. The loops
    // then overwrite every pixel.
    auto b = std::make_unique<bitmap>(temp_base("absent").c_str(), 50, 50);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) {
            b->colour[x][y] = static_cast<std::uint8_t>(pixel(x, y));
            // Keeps the rule that file loading also follows: colour 0 is transparent and any other
            // is opaque. The function is called twice for each pixel, so it has to give the same
            // answer both times.
            b->used[x][y] = pixel(x, y) != 0;
        }
    return b;
}

class picture_test : public on_screen {
protected:
    // Owns the bitmaps for the whole test. Pictures only point to them, so they must outlive every
    // picture in shown.
    std::vector<std::unique_ptr<bitmap>> sprites;
    std::vector<picture*> shown;  // in creation order; nulled once destroyed

    void TearDown() override {
        // Pictures go first, while their bitmaps and the screen are still in place. Entries that a
        // test has already removed are null and are skipped by del.
        for (picture*& p : shown) del(p);
        EXPECT_EQ(num_pict, 0);
        // The level is a global, so a value left behind would carry over into the next test.
        sound_level = 0;
        on_screen::TearDown();
    }
    // The returned pointer stays good when sprites grows, because only the owning pointers move
    // and not the bitmaps.
    bitmap* make(const std::function<int(int, int)>& pixel) {
        sprites.push_back(sprite(pixel));
        return sprites.back().get();
    }
    // Returns an index rather than a pointer. Removing a picture nulls its entry without erasing
    // it, so later indices keep their meaning.
    int show(bitmap* b, int x, int y) {
        shown.push_back(new picture(b, x, y, picture::in_front, nullptr));
        return static_cast<int>(shown.size()) - 1;
    }
    void remove(int i) { del(shown[i]); }

    // What the screen should show: the front-most live picture opaque at each
    // pixel, over whatever `under` had.
    std::vector<std::uint8_t> composite(const std::vector<std::uint8_t>& under) {
        std::vector<std::uint8_t> out = under;
        // The stack runs from back to front, so a later picture overwrites an earlier one and the
        // front-most opaque pixel is what remains.
        for (int n = 0; n < num_pict; ++n) {
            const pict_stack_element& e = pict_stack[n];
            const bitmap& b = *e.pict_ptr->bitmap_ptr;
            for (int x = 0; x < 50; ++x)
                for (int y = 0; y < 50; ++y)
                    if (b.used[x][y] && e.left + x < 640 && e.top + y < 480)
                        out[(e.top + y) * 640 + e.left + x] = b.colour[x][y];
        }
        return out;
    }
    // Copies the screen row by row, so pixel (x, y) is at y * 640 + x, the same layout that
    // composite uses.
    static std::vector<std::uint8_t> frame() {
        return {&display::memory[0][0], &display::memory[0][0] + 640 * 480};
    }
};

}  // namespace

TEST_F(picture_test, showing_draws_opaque_pixels_only_and_removing_paints_them_black) {
    // A background that is not black lets the test tell pixels painted black on removal from
    // pixels that were never touched.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) display::memory[y][x] = w_dark_grey;
    bitmap* checker = make([](int x, int y) { return (x + y) % 2 ? w_red : 0; });
    show(checker, 100, 200);
    EXPECT_EQ(pixel(101, 200), w_red);
    EXPECT_EQ(pixel(100, 200), w_dark_grey);
    EXPECT_EQ(pict_stack[0].left, 100);
    // right and bottom are one past the last pixel: a sprite 50 wide at x = 100 covers 100 to 149.
    EXPECT_EQ(pict_stack[0].right, 150);
    EXPECT_EQ(pict_stack[0].top, 200);
    EXPECT_EQ(pict_stack[0].bottom, 250);

    remove(0);
    EXPECT_EQ(num_pict, 0);
    for (int y = 190; y < 260; ++y)
        for (int x = 90; x < 160; ++x) {
            // Only the opaque half of the checker turns black. Its transparent pixels were never
            // drawn, so the grey must survive there.
            bool was_red = x >= 100 && x < 150 && y >= 200 && y < 250 && (x + y) % 2;
            ASSERT_EQ(pixel(x, y), was_red ? w_black : w_dark_grey) << x << "," << y;
        }
}

TEST_F(picture_test, removal_shows_the_nearest_picture_behind_and_keeps_those_in_front) {
    bitmap* top_half = make([](int, int y) { return y < 25 ? w_yellow : 0; });
    bitmap* left_half = make([](int x, int) { return x < 25 ? w_blue : 0; });
    bitmap* full = make([](int, int) { return w_red; });
    bitmap* stripes = make([](int x, int) { return x % 3 == 0 ? w_white : 0; });
    show(top_half, 100, 100);   // oldest
    show(left_half, 110, 110);  // over it
    int removed = show(full, 105, 105);
    show(stripes, 120, 90);     // in front of the removed one
    // Taken while the full square is still shown. Everything outside that square must look the
    // same after the removal.
    auto before = frame();

    remove(removed);
    std::vector<std::uint8_t> black(640 * 480, 0);
    // Computed after the removal, so the stack now holds just the three remaining pictures. It is
    // used only inside the removed square.
    auto expected = composite(black);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool in_square = x >= 105 && x < 155 && y >= 105 && y < 155;
            ASSERT_EQ(pixel(x, y), in_square ? expected[y * 640 + x] : before[y * 640 + x]) << x << "," << y;
        }
    // Here top_half is at its own row 10 and left_half at its own column 0, so both are opaque. At
    // (140, 110) left_half is at column 30 and transparent, which lets yellow through.
    EXPECT_EQ(pixel(110, 110), w_blue);    // both behind are opaque: the newer shows
    EXPECT_EQ(pixel(140, 110), w_yellow);  // only the older one is
    EXPECT_EQ(pixel(140, 140), w_black);   // neither
    EXPECT_EQ(pixel(120, 110), w_white);   // a stripe in front is left alone
}

TEST_F(picture_test, pictures_touching_the_removed_square_are_not_painted) {
    bitmap* full = make([](int, int) { return w_red; });
    bitmap* green = make([](int, int) { return w_light_green; });
    bitmap* blue = make([](int, int) { return w_blue; });
    // Behind, on each side, sharing the removed square's one-past edges.
    show(green, 150, 100);
    show(green, 100, 150);
    show(green, 50, 50);
    // Covers 100 to 149 both ways. The green squares start at x = 150, start at y = 150 or end at
    // 99, so they touch it without sharing a pixel.
    int removed = show(full, 100, 100);
    // In front, over the behind ones' edge columns and rows.
    show(blue, 150, 60);
    show(blue, 60, 150);
    auto before = frame();
    remove(removed);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool in_square = x >= 100 && x < 150 && y >= 100 && y < 150;
            // No green square overlaps the removed one, so its whole area must turn black.
            ASSERT_EQ(pixel(x, y), in_square ? 0 : before[y * 640 + x]) << x << "," << y;
        }
}

TEST_F(picture_test, any_order_of_removal_leaves_the_composite_of_the_rest) {
    // The fixed seed makes a failing run repeatable.
    std::mt19937 rng(1234);
    for (int k = 0; k < 8; ++k) {
        // Colours run from 1 to 8, so no sprite uses the transparent 0. The four shapes each
        // appear twice, and sprite 0 is a solid square.
        int colour = 1 + k;
        int shape = k % 4;
        make([=](int x, int y) {
            bool on = shape == 0   ? true
                      : shape == 1 ? (x * y) % 5 < 2
                      : shape == 2 ? (x - 25) * (x - 25) + (y - 25) * (y - 25) < 500
                                   : (x / 7 + y / 7) % 2 == 1;
            return on ? colour : 0;
        });
    }
    // Forty pictures land within a small area (x from 200 to 319, y from 150 to 249), so they
    // overlap heavily and nearly every removal has neighbours to repair.
    for (int i = 0; i < 40; ++i)
        show(sprites[rng() % sprites.size()].get(), 200 + static_cast<int>(rng() % 120),
             150 + static_cast<int>(rng() % 100));
    // 590 + 50 = 640 and 430 + 50 = 480, so the sprite's last pixel is the last one on the screen.
    show(sprites[0].get(), 590, 430);  // the bottom-right corner, exactly
    EXPECT_EQ(pixel(639, 479), 1);
    EXPECT_EQ(pixel(590, 430), 1);

    std::vector<std::uint8_t> black(640 * 480, 0);
    std::vector<int> order(shown.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), rng);
    for (int i : order) {
        // remove nulls the entry in shown, so the address is kept here to check that it has left
        // the stack. It is only compared, never followed.
        picture* leaving = shown[i];
        remove(i);
        // Checks the whole screen after each single removal, so a wrong repair is reported at the
        // step that caused it.
        ASSERT_EQ(frame(), composite(black)) << "after removing picture " << i;
        // The others keep their order, back to front.
        std::ptrdiff_t last = -1;
        for (int n = 0; n < num_pict; ++n) {
            ASSERT_NE(pict_stack[n].pict_ptr, leaving);
            // The position in shown is the order of creation. If it keeps rising along the stack,
            // the remaining pictures have not changed places.
            auto at = std::find(shown.begin(), shown.end(), pict_stack[n].pict_ptr) - shown.begin();
            ASSERT_GT(at, last);
            last = at;
        }
    }
}

TEST_F(picture_test, the_tune_played_follows_the_sound_level) {
    std::string base = temp_base("t");
    write_file(base + ".no1", "300");
    write_file(base + "2.no2", "500");
    write_file(base + "12.no1", "300");
    write_file(base + "12.no2", "500");
    bitmap silent(temp_base("none").c_str(), 50, 50);
    bitmap only1(base.c_str(), 50, 50);
    bitmap only2((base + "2").c_str(), 50, 50);
    bitmap both((base + "12").c_str(), 50, 50);
    // Level 1 plays the first tune only. Level 2 prefers the second and falls back to the first,
    // so a bitmap with only a .no2 file is silent at level 1.
    struct {
        bitmap* b;
        int level, hz;  // 0: nothing plays
    } cases[] = {
        {&silent, 0, 0}, {&silent, 1, 0},  {&silent, 2, 0},  {&only1, 0, 0},
        {&only1, 1, 300}, {&only1, 2, 300}, {&only2, 0, 0},   {&only2, 1, 0},
        {&only2, 2, 500}, {&both, 0, 0},    {&both, 1, 300},  {&both, 2, 500},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", expected " << c.hz);
        hb.speaker_changes.clear();
        sound_level = c.level;
        // Ticks keep counting from case to case, so the expected changes are measured from here.
        std::int64_t start = hb.ticks();
        int i = show(c.b, 0, 0);
        using change = std::pair<std::int64_t, int>;
        if (c.hz)
            EXPECT_EQ(hb.speaker_changes, (std::vector<change>{{start, c.hz}, {start + 1, 0}}));
        else
            EXPECT_TRUE(hb.speaker_changes.empty());
        // This also has to happen before the test returns, because the picture points to one of
        // the local bitmaps, which are gone by the time TearDown runs.
        remove(i);  // always silent
        EXPECT_EQ(hb.speaker_changes.size(), c.hz ? 2u : 0u);
    }
}

TEST_F(picture_test, the_stack_takes_199_pictures_and_the_200th_ends_the_program) {
    // One opaque pixel is enough, since this test is about the number of pictures and not what
    // they look like.
    bitmap* dot = make([](int x, int y) { return x == 0 && y == 0 ? w_white : 0; });
    for (int i = 0; i < 199; ++i) show(dot, i, 0);
    EXPECT_EQ(num_pict, 199);
    // The statement runs in a child process, so neither the exit nor the replaced stdin reaches
    // this one. That is why the count afterwards is still 199.
    EXPECT_EXIT(
        {
            std::freopen("/dev/null", "r", stdin);  // the key press that ends it
            show(dot, 300, 300);
        },
        testing::ExitedWithCode(1),
        "^Program error - too many pitures displayed.\nPress any key to exit.\n$");
    EXPECT_EQ(num_pict, 199);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "gfx/colours.h"
#include "platform/graphics.h"
#include "platform/png.h"

#include <string>
#include <vector>
#include "support/on_screen.h"

using graphics_test = on_screen;

// The viewport's corner is added to the bar's coordinates: 100 + 10 = 110 to 100 + 30 = 130
// across, 50 + 20 = 70 to 50 + 40 = 90 down. With both ends painted, that is 21 by 21 pixels.
TEST_F(graphics_test, bar_fills_both_corners_inclusive_in_viewport_coordinates) {
    setfillstyle(SOLID_FILL, w_red);
    setviewport(100, 50, 200, 150, 1);
    bar(10, 20, 30, 40);
    box b = ink();
    EXPECT_EQ(b.left, 110);
    EXPECT_EQ(b.top, 70);
    EXPECT_EQ(b.right, 130);
    EXPECT_EQ(b.bottom, 90);
    // The extent alone would also fit a shape with open corners, so two opposite corners are read
    // as well.
    EXPECT_EQ(pixel(110, 70), w_red);
    EXPECT_EQ(pixel(130, 90), w_red);
}

TEST_F(graphics_test, clipping_keeps_drawing_inside_the_viewport_edges_included) {
    setfillstyle(SOLID_FILL, w_white);
    setviewport(100, 50, 200, 150, 1);
    // On the screen this would span 50 to 600 across and 0 to 550 down, past the viewport on all
    // four sides, so each edge found must come from clipping.
    bar(-50, -50, 500, 500);
    box b = ink();
    EXPECT_EQ(b.left, 100);
    EXPECT_EQ(b.top, 50);
    EXPECT_EQ(b.right, 200);  // right and bottom edges belong to the viewport
    EXPECT_EQ(b.bottom, 150);
}

// The last argument of setviewport, 0, turns clipping off. The bar then starts at 600 - 10 = 590
// and 400 - 10 = 390, outside the viewport, while its far corner at 700, 500 is held to the last
// column and row, 639 and 479.
TEST_F(graphics_test, without_clipping_drawing_runs_past_the_viewport_but_never_off_screen) {
    setfillstyle(SOLID_FILL, w_white);
    setviewport(600, 400, 639, 479, 0);
    bar(-10, -10, 100, 100);
    box b = ink();
    EXPECT_EQ(b.left, 590);
    EXPECT_EQ(b.top, 390);
    EXPECT_EQ(b.right, 639);
    EXPECT_EQ(b.bottom, 479);
}

// What a presenter is told: the rows a bar changed, and no change at all
// where it paints pixels their own colour.
TEST_F(graphics_test, a_bar_marks_only_the_rows_it_changed_and_repainting_changes_nothing) {
    setfillstyle(SOLID_FILL, w_red);
    bar(10, 20, 30, 40);
    int top = 0, bottom = 0;
    // Taking the rows also clears them. Without this call the first bar's rows would still be
    // marked when the repaint is checked.
    display::take_dirty(top, bottom);
    const std::uint64_t before = display::generation;
    bar(10, 20, 30, 40);
    display::take_dirty(top, bottom);
    EXPECT_EQ(display::generation, before);
    // An empty range is told by a top greater than its bottom.
    EXPECT_GT(top, bottom) << "rows marked though nothing changed";
    // One column more, and rows below: each row it spans changes.
    bar(10, 30, 31, 45);
    // Rows 30 to 40 were already red up to column 30 and change only in column 31; rows 41 to 45
    // are new throughout. Together they give 30 to 45.
    display::take_dirty(top, bottom);
    EXPECT_NE(display::generation, before);
    EXPECT_EQ(top, 30);
    EXPECT_EQ(bottom, 45);
    EXPECT_EQ(pixel(31, 30), w_red);
    EXPECT_EQ(pixel(30, 45), w_red);
    EXPECT_EQ(pixel(32, 30), 0);
}

// The right edge, 700, lies past column 639, so the call sets an error and leaves the viewport as
// it was. Had it been taken, the one-pixel bar would land at 10, 10 instead of 0, 0.
TEST_F(graphics_test, a_viewport_off_the_screen_is_refused) {
    setviewport(10, 10, 700, 20, 1);
    EXPECT_EQ(graphresult(), grError);
    setfillstyle(SOLID_FILL, w_white);
    bar(0, 0, 0, 0);
    EXPECT_EQ(pixel(0, 0), w_white);  // still the whole screen
}

TEST_F(graphics_test, fillellipse_spans_its_radii_with_the_outline_in_the_drawing_colour) {
    setcolor(w_yellow);
    setfillstyle(SOLID_FILL, w_blue);
    fillellipse(300, 200, 40, 20);
    box b = ink();
    EXPECT_EQ(b.left, 260);
    EXPECT_EQ(b.right, 340);
    EXPECT_EQ(b.top, 180);
    EXPECT_EQ(b.bottom, 220);
    EXPECT_EQ(pixel(300, 200), w_blue);
    EXPECT_EQ(pixel(260, 200), w_yellow);
    EXPECT_EQ(pixel(300, 180), w_yellow);
    // This point is 38 across and 18 down from the centre line: (38/40)² + (18/20)² is about 1.71,
    // more than 1, so it is outside the ellipse though inside its bounding box.
    EXPECT_EQ(pixel(262, 182), 0);  // outside the curve at the corner
}

// The user-size heights fit 9 rows at 100, scaled by my and cut to whole pixels: 170 gives 15.3,
// so 15, and 80 gives 7.2, so 7. The row with 100 and 80 shows that the vertical factor decides,
// not the horizontal one.
TEST_F(graphics_test, textheight_follows_the_size_factors) {
    struct {
        int font, size, mx, my, height;
    } cases[] = {
        {SMALL_FONT, USER_CHAR_SIZE, 170, 170, 15},
        {SMALL_FONT, USER_CHAR_SIZE, 200, 200, 18},
        {SMALL_FONT, USER_CHAR_SIZE, 300, 300, 27},
        {SMALL_FONT, USER_CHAR_SIZE, 100, 80, 7},
        {TRIPLEX_FONT, 7, 0, 0, 51},
        {TRIPLEX_FONT, 4, 0, 0, 31},
        {SMALL_FONT, 1, 0, 0, 5},
    };
    for (auto c : cases) {
        settextstyle(c.font, HORIZ_DIR, c.size);
        if (c.size == USER_CHAR_SIZE) setusercharsize(c.mx, 100, c.my, 100);
        EXPECT_EQ(textheight("Ag"), c.height) << c.font << " " << c.size << " " << c.my;
        // Height depends on font and size, not on the text, so an empty string has it too.
        EXPECT_EQ(textheight(""), c.height);
    }
}

TEST_F(graphics_test, textwidth_is_the_truncated_scaled_sum_and_skips_unknown_characters) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(300, 100, 300, 100);
    int w1 = textwidth("M"), w2 = textwidth("MM"), w_space = textwidth(" ");
    EXPECT_GT(w1, 0);
    EXPECT_GT(w_space, 0);
    // The sum is cut once, after scaling, so two letters may be a pixel wider than twice one: a
    // letter of 10.6 gives 10 alone but 21 as a pair.
    EXPECT_NEAR(w2, 2 * w1, 1);
    EXPECT_EQ(textwidth(""), 0);
    EXPECT_EQ(textwidth("M\t\x7f\xB0\xFF"), w1);  // a shade and the no-break space have no glyph
    // Only the horizontal factor doubles; w2 was measured at 300 and serves as the reference.
    setusercharsize(600, 100, 300, 100);
    EXPECT_NEAR(textwidth("MM"), 2 * w2, 1);
    // Wider text is never narrower, character by character.
    setusercharsize(170, 100, 170, 100);
    EXPECT_LE(textwidth("i"), textwidth("W"));
}

TEST_F(graphics_test, justification_places_the_text_by_its_anchor) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(300, 100, 300, 100);
    setcolor(w_white);
    const char* s = "LL";
    int w = textwidth(s), h = textheight(s);

    // "L" has a stroke on the baseline and a stem 4 source units (4/3 units) right of its edge.
    settextjustify(LEFT_TEXT, BOTTOM_TEXT);
    // With the anchor at left and bottom, the baseline falls on y = 200. The stem's 4/3 units,
    // tripled by the 300/100 factor, make 4 pixels, so the ink starts at 104. The cases below are
    // measured against this box.
    outtextxy(100, 200, s);
    box base = ink();
    EXPECT_EQ(base.bottom, 200);
    EXPECT_EQ(base.left, 104);

    // dx and dy are the shifts from the reference box. Centring moves the text left by half its
    // width and right justification by all of it; anchoring at the top moves the ink down by the
    // full height.
    struct {
        int h, v, dx, dy;
    } cases[] = {
        {CENTER_TEXT, BOTTOM_TEXT, -w / 2, 0}, {RIGHT_TEXT, BOTTOM_TEXT, -w, 0},
        {LEFT_TEXT, CENTER_TEXT, 0, h / 2},    {LEFT_TEXT, TOP_TEXT, 0, h},
        {RIGHT_TEXT, TOP_TEXT, -w, h},         {CENTER_TEXT, CENTER_TEXT, -w / 2, h / 2},
    };
    for (auto c : cases) {
        // Ink is measured over the whole screen, so the text of the case before must go first.
        cleardevice();
        settextjustify(c.h, c.v);
        outtextxy(100, 200, s);
        box b = ink();
        EXPECT_EQ(b.left, base.left + c.dx) << c.h << "," << c.v;
        EXPECT_EQ(b.bottom, base.bottom + c.dy) << c.h << "," << c.v;
    }
}

TEST_F(graphics_test, outtext_moves_the_current_position_only_when_left_justified) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(200, 100, 200, 100);
    moveto(10, 20);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtext("abc");
    EXPECT_EQ(getx(), 10 + textwidth("abc"));
    EXPECT_EQ(gety(), 20);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtext("abc");
    // The position still stands where the first outtext left it: centred text is drawn without
    // moving it, and so is text placed by outtextxy.
    EXPECT_EQ(getx(), 10 + textwidth("abc"));
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(300, 300, "abc");
    EXPECT_EQ(getx(), 10 + textwidth("abc"));
}

TEST_F(graphics_test, text_far_off_the_screen_writes_nothing) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(300, 100, 300, 100);
    // With viewport clipping off, only the screen's own bounds are left to stop the text, which
    // starts at column 630 and is 400 letters long.
    setviewport(0, 0, 639, 479, 0);
    setcolor(w_white);
    outtextxy(630, 470, std::string(400, 'W').c_str());
    outtextxy(-5000, -5000, "W");
    box b = ink();
    EXPECT_LE(b.right, 639);
    EXPECT_LE(b.bottom, 479);
}

TEST_F(graphics_test, palette_resolves_colour_numbers_through_the_registers) {
    palettetype pal;
    getpalette(&pal);
    // A colour number picks a register and the register holds the colour, so 6 goes through
    // register 20 and 9 through 57.
    EXPECT_EQ(pal.colors[6], 20);
    EXPECT_EQ(pal.colors[9], 57);
    std::uint32_t rgb[16];
    display::colours_rgb(rgb);
    // Six-bit levels are stretched to eight and rounded: 15 * 255 / 63 is 60.7, so 61 or 0x3d, and
    // 30 gives 121 or 0x79.
    EXPECT_EQ(rgb[6], 0x3d3d79u);   // blue grey 15,15,30 reached through register 20
    EXPECT_EQ(rgb[14], 0x00e3f3u);  // light blue 0,56,60

    setfillstyle(SOLID_FILL, w_red);
    bar(5, 5, 5, 5);
    std::string path = ::testing::TempDir() + "palette.png";
    ASSERT_TRUE(headless::screenshot(path));
    std::vector<std::uint8_t> png_rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(png::read_rgb(path, png_rgb, w, h));
    // The size must hold before the pixel is read, as the offset below counts on rows of 640.
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    // Three bytes a pixel, row by row: pixel 5, 5 starts at byte (5 * 640 + 5) * 3 = 9615.
    const std::uint8_t* p = &png_rgb[(5 * 640 + 5) * 3];
    EXPECT_EQ(p[0], display::expand6(60));
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

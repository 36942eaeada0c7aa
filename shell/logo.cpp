// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "shell/logo.h"

#include <new>

#include "base/timing.h"
#include "gfx/bitmap.h"
#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "input/commands.h"
#include "platform/graphics.h"

namespace {

// Paints the opening screen and plays the animation below it. logo fills the whole screen, with
// its panel sized as a share of getmaxx() and getmaxy(). intro_animation clears only its own strip
// and leaves the rest standing, so it has to come second. It turns a face into a fruit in one slot
// after another, and a command cuts it short.
const char* const company_name1 = "KOLTEX";
const char* const company_name2 = "COMPUTER";
const char* const company_name3 = "SOFTWARE";

}  // namespace

void logo() {
    long logo_x = static_cast<long>(getmaxx() * 0.2);
    long logo_y = static_cast<long>(getmaxy() * 0.1);
    long logo_w = static_cast<long>(getmaxx() * 0.6);
    long logo_h = static_cast<long>(getmaxy() * 0.4);
    int cx = static_cast<int>(logo_x + logo_w / 2);
    // A third of the way down the panel, which leaves room for the two lines of text at 70 and 85
    // percent of its height.
    int cy = static_cast<int>(logo_y + logo_h / 3);

    setfillstyle(SOLID_FILL, w_dark_grey);
    bar(0, 0, getmaxx(), getmaxy());
    setfillstyle(SOLID_FILL, w_black);
    // Three pixels larger on each side than the green panel drawn over it, so a black border
    // remains.
    bar(logo_x - 3, logo_y - 3, logo_x + logo_w + 3, logo_y + logo_h + 3);
    setfillstyle(SOLID_FILL, w_light_green);
    bar(logo_x, logo_y, logo_x + logo_w, logo_y + logo_h);

    // The library's default drawing colour, still in force after start-up,
    // outlines both ellipses.
    setcolor(w_white);
    setfillstyle(SOLID_FILL, w_black);
    // The radii are five pixels larger than those of the white ellipse that follows, which leaves
    // a black rim. A panel 400 wide gives 165 here and 160 there.
    fillellipse(cx, cy, static_cast<int>(logo_w / 2.5 + 5.0), static_cast<int>(logo_h / 4 + 5));
    setfillstyle(SOLID_FILL, w_white);
    fillellipse(cx, cy, static_cast<int>(logo_w / 2.5), static_cast<int>(logo_h / 4));

    // The company word in ten layers, one pixel up and left each: the grey
    // ones are its shadow, the last black one its face.
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 7);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(w_light_grey);
    for (int c = 0; c < 10; ++c) {
        // Layers 0 to 2 are light grey, 3 to 6 dark grey and 7 to 9 black; later layers cover
        // earlier ones, so the order of the colours matters.
        if (c == 3) setcolor(w_dark_grey);
        if (c == 7) setcolor(w_black);
        outtextxy(cx - c, cy - c, company_name1);
        // A second stroke one pixel higher thickens each layer.
        outtextxy(cx - c, cy - c - 1, company_name1);
    }

    settextstyle(TRIPLEX_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(170, 100, 80, 100);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(w_black);
    outtextxy(cx, static_cast<int>(logo_y + logo_h * 70 / 100), company_name2);
    outtextxy(cx, static_cast<int>(logo_y + logo_h * 85 / 100), company_name3);

    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(300, 100, 300, 100);
    setcolor(w_white);
    outtextxy(cx, static_cast<int>(logo_y + logo_h + logo_h / 4), "presents : Marvolan");
}

void intro_animation() {
    const int numb_animate = 4;
    picture* animate[numb_animate] = {nullptr, nullptr, nullptr, nullptr};
    const int animate_y_pos = static_cast<int>(getmaxy() * 0.8);
    command com = None;
    bitmap* const frames[] = {face0, face1, face2, face3, face4};
    bitmap* const fruit[numb_animate] = {strawberry, plum, banana, pineapple};

    setfillstyle(SOLID_FILL, w_black);
    bar(130, animate_y_pos - 20, 510, animate_y_pos + 70);

    // Once a command has come, the slot in progress finishes without waiting
    // and no further slot starts.
    for (int count = 0; count < numb_animate && com == None; ++count) {
        int x = 150 + 100 * count;
        for (bitmap* frame : frames) {
            animate[count] = new (std::nothrow) picture(frame, x, animate_y_pos, picture::in_front, nullptr);
            // Commands are polled only after a wait, so one may take up to 300 ms to be noticed.
            // Left alone, a slot has six waits, 1800 ms, and the four slots 7200 ms.
            if (com == None) {
                jt_delay(300);
                com = get_command();
            }
            // Each face goes before the next one is made in the same place; the fruit that ends
            // the slot stays.
            del(animate[count]);
        }
        animate[count] = new (std::nothrow) picture(fruit[count], x, animate_y_pos, picture::in_front, nullptr);
        if (com == None) {
            jt_delay(300);
            com = get_command();
        }
    }
    if (com == None) jt_delay(2000);

    // The finished fruits stay up until here; after an early command, the slots not reached are
    // still null.
    for (picture*& slot : animate) del(slot);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/win.h"
#include "platform/graphics.h"

// Fills a box and writes up to three initials in it, growing the font in steps of 10 until a B is
// at least a third of the box wide and nine tenths high. The last character scale stays set
// afterwards.
void display_initials(const char* buff, int x, int y, int width, int height, w_colours back_colour,
                      w_colours text_colour) {
    setviewport(x, y, x + width, y + height, 1);
    setcolor(text_colour);
    setfillstyle(SOLID_FILL, back_colour);
    bar(0, 0, width, height);

    // The bound only keeps an absurd box from looping for ever.
    constexpr int most = 10000;
    int xmult = 10;
    for (;; xmult += 10) {
        setusercharsize(xmult, 100, 100, 100);
        if (textwidth("B") >= width / 3 || xmult >= most) break;
    }
    int ymult = 10;
    for (;; ymult += 10) {
        setusercharsize(xmult, 100, ymult, 100);
        if (textheight("B") >= 0.9 * height || ymult >= most) break;
    }

    settextjustify(CENTER_TEXT, CENTER_TEXT);
    const int centre_y = height / 2 - height / 5;
    // With width 90 the centres are 20, 50 and 80, each width / 18 right of the middle of its
    // third.
    const int centre_x[3] = {width / 6 + width / 18, 3 * width / 6 + width / 18, 5 * width / 6 + width / 18};
    for (int i = 0; i < 3 && buff && buff[i]; ++i) {
        const char letter[2] = {buff[i], 0};
        outtextxy(centre_x[i], centre_y, letter);
    }

    settextjustify(LEFT_TEXT, TOP_TEXT);
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/title.h"

#include "base/strings.h"
#include "gfx/colours.h"
#include "platform/graphics.h"

// Writes the product title and a screen's heading. draw_screen_heading selects no font and uses
// the one in force, such as draw_title's; on a 640 wide screen it centres at x 287.
void draw_title() {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(300, 100, 300, 100);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(w_white);
    outtextxy(0, 0, title);
}

void draw_screen_heading(const char* heading) {
    setusercharsize(250, 100, 250, 100);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setcolor(w_light_grey);
    outtextxy(getmaxx() * 45 / 100, 25, heading);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

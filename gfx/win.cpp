// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/win.h"

#include <cstdio>

#include "base/timing.h"
#include "gfx/wrap.h"
#include "platform/graphics.h"

// Draws text in a filled rectangle. Each display call opens the window, which clips to it, moves
// the origin to its corner and repaints the background, then closes it to restore the full-screen
// viewport. New text therefore replaces the old rather than following it.
win::win(float x, float y, float width, float height, float back_colour, float text_colour)
    : x(x), y(y), width(width), height(height), back_colour(back_colour), text_colour(text_colour) {
    clear();
}

void win::open_win() {
    setviewport(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + width),
                 static_cast<int>(y + height), 1);
    setcolor(static_cast<int>(text_colour));
    setfillstyle(SOLID_FILL, static_cast<int>(back_colour));
    bar(0, 0, static_cast<int>(width), static_cast<int>(height));
    moveto(0, 0);
}

void win::close_win() { setviewport(0, 0, getmaxx(), getmaxy(), 0); }

void win::clear() {
    open_win();
    close_win();
}

void win::display(const char* buff, int slow) {
    open_win();
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    // Measured only after the scale is set, since wrap_text uses the current text style.
    const wrapped_text text = wrap_text(buff ? buff : "", width);
    for (const placed_char& p : text.chars) {
        moveto(p.x, p.line * text.line_height);
        if (p.c == '"') {
            outtext("'");
            // Steps back a third of a quote to bring the two marks together; char_advance must use
            // the same sum or later characters shift.
            moverel(-textwidth("'") / 3, 0);
            outtext("'");
        } else {
            const char s[2] = {p.c, 0};
            outtext(s);
        }
        if (slow) jt_delay(50);
    }
    close_win();
}

void win::display(int n) {
    open_win();
    char buff[20];
    std::snprintf(buff, sizeof buff, "%d", n);
    setusercharsize(200, 100, 200, 100);
    outtext(buff);
    close_win();
}

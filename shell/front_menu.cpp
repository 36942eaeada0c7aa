// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "shell/front_menu.h"

#include <new>

#include "base/strings.h"
#include "gfx/bitmap.h"
#include "gfx/check_alloc.h"
#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/selector.h"
#include "gfx/sound_level.h"
#include "gfx/title.h"
#include "input/commands.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "quiz/quiz.h"
#include "scores/help.h"
#include "scores/high_scores.h"

// Draws the front screen and runs its menu until the user exits. Each pass of the loop shows the
// sound icon, reads commands until one selects or exits, takes the icon away and calls the chosen
// entry's function. That function returns to the loop, which draws the screen again unless this
// flag was cleared meanwhile.
int rewrite_front_screen = 0;

namespace {

struct menu_entry {
    const char* name;
    void (*f)();
};

// The selection counts from 1 and indexes this table less one, so the order here is the order on
// the screen.
const menu_entry front_menu[4] = {
    {"Start", quiz},
    {"High Scores", high_scores},
    {"Sound", switch_sound},
    {"Help", show_help},
};

void draw_front_screen(int x, int y, int gap) {
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    cleardevice();
    draw_title();

    setusercharsize(220, 100, 220, 100);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    // With y 110 and gap 50 the names stand at 110, 160, 210 and 260.
    for (int n = 1; n <= 4; ++n) outtextxy(x, y + gap * (n - 1), front_menu[n - 1].name);

    setusercharsize(150, 100, 150, 100);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(getmaxx() / 2, getmaxy() - 80,
              "Use up and down arrows to move, return to select and escape to exit.");

    // The notice and the version side by side, the pair centred.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(w_mid_green);
    int w_copyright = textwidth(copyright), w_version = textwidth(version);
    // The version starts where the notice ends: with getmaxx() 639 and widths 300 and 100, they
    // start at 119 and 419.
    outtextxy((getmaxx() - w_copyright - w_version) / 2, getmaxy() - 40, copyright);
    outtextxy((getmaxx() + w_copyright - w_version) / 2, getmaxy() - 40, version);
}

bitmap* sound_icon() {
    switch (sound_level) {
    case 0: return sound0;
    case 1: return sound1;
    default: return sound2;
    }
}

}  // namespace

void switch_sound() {
    sound_level = sound_level == 0 ? 1 : sound_level == 1 ? 2 : 0;
    rewrite_front_screen = 0;
}

void run_front_menu() {
    const int x = 300, y = 110, gap = 50;
    command com = None;
    flush_commands();
    selector front(310, 105, 50, 4);
    sound_level = 1;
    rewrite_front_screen = 1;

    while (com != Exit) {
        if (rewrite_front_screen) draw_front_screen(x, y, gap);
        // Only "Sound" clears the flag, to keep its screen as it is.
        rewrite_front_screen = 1;

        // Made anew on each pass, so the icon follows a level that "Sound" has just changed.
        picture* sound_level_pict = new (std::nothrow) picture(sound_icon(), 150, 200, picture::in_front, nullptr);
        check_alloc(sound_level_pict);
        front.point_at(front.selection());

        com = None;
        do {
            rt::waiting_for_input();
            com = get_command();
            if (com == Up) front++;
            else if (com == Down) front--;
        } while (com != Exit && com != Enter);

        del(sound_level_pict);
        front.hide();
        if (com == Enter) front_menu[front.selection() - 1].f();
    }
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/end_of_stage.h"

#include <cstdio>
#include <new>

#include "base/timing.h"
#include "gfx/bitmap.h"
#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/sound_level.h"
#include "input/commands.h"
#include "platform/graphics.h"
#include "quiz/stage_names.h"

// Shows a stage's closing text, then scatters sixty fruit one at a time and removes them together.
// Each random place goes through fruit_y, whose shift of 120 equals the height of the text band
// (70 above the middle plus 50 below), so a moved fruit lands past the band's lower edge. With
// getmaxy() at 479, a fruit at (300, 200) moves to y 320.
int fruit_y(int x, int y) {
    if (getmaxy() / 2 - 70 < y && y < getmaxy() / 2 + 50 && 150 < x && x < 490) return y + 120;
    return y;
}

void end_of_stage(int stage, bool stream_good) {
    constexpr int num_fruit = 60;
    flush_commands();
    picture* pattern[num_fruit] = {};
    cleardevice();

    setusercharsize(300, 100, 300, 100);
    setcolor(w_red);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    char message[20];
    if (stream_good)
        std::snprintf(message, sizeof message, "End of Stage %d", stage);
    else
        std::snprintf(message, sizeof message, "End of Quiz");
    outtextxy(getmaxx() / 2, getmaxy() / 2, message);
    setusercharsize(200, 100, 200, 100);
    outtextxy(getmaxx() / 2, getmaxy() / 2 + 30, stage_name(stage));

    // The sixty pictures make no sound.
    int save_sound_level = sound_level;
    sound_level = 0;
    bitmap* fruit = stage_fruit(stage);
    for (int p = 0; p < num_fruit; ++p) {
        int x = static_cast<int>(jtrand(static_cast<float>(getmaxx() - 60)));
        int y = static_cast<int>(jtrand(static_cast<float>(getmaxy() - 60)));
        y = fruit_y(x, y);
        // Without a fruit for the stage the loop still runs its sixty delays, so the text stays up
        // as long.
        if (fruit) pattern[p] = new (std::nothrow) picture(fruit, x, y);
        jt_delay(100);
    }
    for (picture*& p : pattern) del(p);
    sound_level = save_sound_level;
}

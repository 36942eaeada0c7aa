// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "scores/high_scores.h"

#include <cstdio>

#include "gfx/colours.h"
#include "gfx/title.h"
#include "gfx/win.h"
#include "input/commands.h"
#include "platform/graphics.h"
#include "scores/score_keeping.h"

void high_scores() {
    cleardevice();
    draw_title();
    draw_screen_heading("High Scores");

    // Every record that reads, in file order, as far down as a row fits.
    const int max_rows = (getmaxy() - 50 - 25) / 30;
    score_record records[32];
    int n = shown_score_records(records, max_rows < 32 ? max_rows : 32);
    for (int r = 1; r <= n; ++r) {
        display_initials(records[r - 1].initials, 230, 50 + 30 * r, 50, 25, w_blue_grey, w_white);
        char buff[20];
        std::snprintf(buff, sizeof buff, "%d", records[r - 1].score);
        setusercharsize(250, 100, 250, 100);
        settextjustify(RIGHT_TEXT, TOP_TEXT);
        outtextxy(360, 50 + 30 * r, buff);
    }

    while (get_command() == None) {
    }
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

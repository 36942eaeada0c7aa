// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "scores/help.h"

#include <cstdio>

#include "gfx/colours.h"
#include "gfx/title.h"
#include "input/commands.h"
#include "platform/graphics.h"
#include "scores/help_line.h"

void show_help() {
    cleardevice();
    draw_title();
    draw_screen_heading("Help");

    setusercharsize(200, 100, 200, 100);
    setcolor(w_white);

    help_stream in;
    in.file = dos::open_data_file("help.txt");
    const int row = textheight("Ag") + 5;
    char line[300];
    // Rows below the screen would show nothing, so reading stops there.
    for (int r = 1; !in.failed && 50 + r * row <= getmaxy(); ++r) {
        read_help_line(in, line, sizeof line);
        outtextxy(10, 50 + r * row, line);
    }

    while (get_command() == None) {
    }
    if (in.file) std::fclose(in.file);
}

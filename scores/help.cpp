#include "scores/help.h"

#include <cstdio>

#include "gfx/colours.h"
#include "input/commands.h"
#include "platform/graphics.h"
#include "scores/help_line.h"
#include "shell/strings.h"

void show_help() {
    cleardevice();
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);

    setusercharsize(300, 100, 300, 100);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(w_white);
    outtextxy(0, 0, title);

    setusercharsize(250, 100, 250, 100);
    settextjustify(CENTER_TEXT, TOP_TEXT);
    setcolor(w_light_grey);
    outtextxy(getmaxx() * 45 / 100, 25, "Help");

    setusercharsize(200, 100, 200, 100);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    setcolor(w_white);

    help_stream in;
    in.file = std::fopen("help.txt", "rb");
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

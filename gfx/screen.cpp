// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/screen.h"

#include <cstdio>
#include <cstdlib>

#include "base/strings.h"
#include "gfx/palette_table.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace {

// Brings up graphics mode, or ends the program with a message, a key wait and an exit code if a
// step is refused. The driver is registered before the mode is opened; fonts and palette follow. A
// failure from initgraph onwards closes graphics mode first, so the message appears on the text
// screen.
[[noreturn]] void give_up(bool vga_line, const char* call, int errorcode, int exit_code) {
    if (vga_line) std::fputs("This program requires standard VGA graphics.\n", stderr);
    std::fprintf(stderr, "A graphics problem has occured. Sorry - unable to run the program %s\n", program_name);
    std::fprintf(stderr, "%s%s\n", call, grapherrormsg(errorcode));
    std::fputs("Press any key to exit. ", stderr);
    console::getch();
    std::exit(exit_code);
}

}  // namespace

screen::screen() {
    int gdriver = DETECT, gmode = 0, errorcode = 0;
    errorcode = registerbgidriver(EGAVGA_driver);
    if (errorcode < 0) give_up(true, "'Registerbgidriver' error number : ", errorcode, 11);

    initgraph(&gdriver, &gmode, "");
    // initgraph returns nothing, and reading its result clears it, so the code is kept for
    // give_up.
    errorcode = graphresult();
    if (errorcode != grOk) {
        close_screen();
        give_up(true, "'Initgraph' Graphics error : ", errorcode, 12);
    }
    errorcode = registerbgifont(small_font);
    if (errorcode < 0) {
        close_screen();
        give_up(false, "'Registerbgifont' Graphics error : ", errorcode, 1);
    }
    errorcode = registerbgifont(triplex_font);
    if (errorcode < 0) {
        close_screen();
        give_up(false, "'Registerbgifont' Graphics error : ", errorcode, 13);
    }
    cleardevice();
    set_palette();
}

screen::~screen() { close_screen(); }

void screen::set_palette() {
    palettetype pal;
    getpalette(&pal);
    // pal.colors gives the hardware register behind each colour index, so program colour i is
    // loaded where index i looks it up.
    for (int i = 0; i < 16; ++i)
        setrgbpalette(pal.colors[i], program_palette[i][0], program_palette[i][1], program_palette[i][2]);
}

void close_screen() { closegraph(); }

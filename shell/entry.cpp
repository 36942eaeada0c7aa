// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "shell/entry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/strings.h"
#include "base/timing.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/sound_level.h"
#include "input/commands.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "shell/front_menu.h"
#include "shell/logo.h"

// Takes the program from its command line to its end. Any parameter ends it with status 1 before
// the directory, the console or the screen is touched. Otherwise the resources are loaded, and the
// logo, the intro and the menu run in turn, the menu returning once the player exits.
int marvolan_main(int argc, char** argv) {
    rt::setcbrk(0);

    if (argc > 1) {
        std::printf("Error calling %s\n", program_name);
        std::printf("This program does not need any parameters.\n");
        if (argc == 2)
            std::printf("You supplied one parameter: %s\n", argv[1]);
        else
            std::printf("You supplied %d parameters.\n", argc - 1);
        std::exit(1);
    }

    // Data files are opened by bare names, so the program's own directory is made current.
    std::string dir = dos::directory_of(dos::program_path(argv[0]));
    if (!dir.empty()) dos::chdir(dir);

    console::clrscr();
    std::printf("%s%s\n", copyright, version);
    std::fflush(stdout);

    load_resource_set();
    {
        // Lives to the end of this block, so its destructor runs after the resources are released.
        screen s;
        randomize();
        flush_commands();
        // Holds for the logo and the intro; run_front_menu sets the level to 1.
        sound_level = 0;
        setviewport(0, 0, getmaxx(), getmaxy(), 0);
        cleardevice();
        logo();
        intro_animation();
        run_front_menu();
        release_resource_set();
    }
    return 0;
}

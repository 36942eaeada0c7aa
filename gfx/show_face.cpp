// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <cstdio>
#include <new>

#include "gfx/check_alloc.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/selector.h"
#include "platform/runtime.h"

// Keeps at most one face on screen, through a static pointer that lasts between calls. State -2
// leaves none, and an unknown state ends the program.
void show_face(const int state) {
    static picture* face = nullptr;

    bitmap* look = nullptr;
    switch (state) {
    case -2: look = nullptr; break;
    case -1: look = facesad; break;
    case 0: look = face0; break;
    case 1: look = face1; break;
    case 2: look = face2; break;
    case 3: look = face3; break;
    case 4: look = face4; break;
    default:
        close_screen();
        std::fputs("show_face error ", stderr);
        rt::abort();
    }

    // Removed before the new one is drawn, so the repair cannot overwrite it.
    del(face);
    if (look) {
        face = new (std::nothrow) picture(look, 490, 430, picture::in_front, nullptr);
        check_alloc(face);
    }
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan: the program in a window, on the SDL2 back end.
#include <cstdint>

#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/entry.h"

// The laughing face, drawn at build time as the desktop icons are.
extern const int window_icon_size;
extern const std::uint8_t window_icon_rgba[];

int main(int argc, char** argv) {
    sdl::backend b;
    b.screen.icon_rgba = window_icon_rgba;
    b.screen.icon_size = window_icon_size;
    platform::install(&b);
    return marvolan_main(argc, argv);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan: the program in a window, on the SDL2 back end. With
// MARVOLAN_RECORD=FILE set it writes a recording of the run to FILE, which
// marvolan-headless --replay plays again.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/backend.h"
#include "platform/os.h"
#include "platform/recording.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/entry.h"

// The laughing face, drawn at build time as the desktop icons are.
extern const int window_icon_size;
extern const std::uint8_t window_icon_rgba[];

int main(int argc, char** argv) {
    sdl::backend b;
    b.screen.icon_rgba = window_icon_rgba;
    b.screen.icon_size = window_icon_size;
    std::optional<recording::recorder> rec;
    const char* record = std::getenv("MARVOLAN_RECORD");
    if (record && *record) {
        rec.emplace(b);
        rec->file = os::absolute(record);  // the program moves into its own directory
        platform::install(&*rec);
    } else {
        platform::install(&b);
    }
    int code = marvolan_main(argc, argv);
    if (rec) rec->finish(code);
    return code;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <cstdio>

#include "platform/os.h"

namespace console {

void clrscr() {
    // Only a terminal has a screen to clear; a pipe or file keeps its text exact.
    if (os::stdout_is_terminal()) {
        std::fputs("\033[H\033[2J", stdout);
        std::fflush(stdout);
    }
}

int getch() {
    std::fflush(stdout);
    std::fflush(stderr);
    return os::read_key();
}

}  // namespace console

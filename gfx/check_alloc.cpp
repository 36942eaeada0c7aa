// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/check_alloc.h"

#include <cstdio>
#include <cstdlib>

#include "gfx/screen.h"
#include "platform/runtime.h"

// Ends the program on a null pointer, leaving graphics mode before it writes so that the message
// lands on the text screen.
void check_alloc(const void* ptr) {
    if (ptr) return;
    close_screen();
    std::fputs("check_alloc() Not enough memory.\n", stderr);
    std::fprintf(stderr, "\t Stack available = %u\t Heap left = %lu\n", rt::stackavail(), rt::farcoreleft());
    std::exit(5);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The picture stack: sprites on screen, back to front, repaired on removal.
#pragma once
#include <cstdint>

#include "gfx/bitmap.h"

void plot_pixel(int x, int y, int n);

class picture {
public:
    enum relation { in_front = 0, behind = 1 };

    bitmap* bitmap_ptr;

    picture(bitmap* b_ptr, int x, int y, relation = in_front, picture* = nullptr);
    ~picture();
};

struct pict_stack_element {
    picture* pict_ptr;
    std::int16_t left, right, top, bottom;
};

constexpr int pict_stack_size = 200;
extern pict_stack_element pict_stack[pict_stack_size];
extern std::int16_t num_pict;

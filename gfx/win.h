// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Text windows.
#pragma once
#include "gfx/colours.h"

// Declares a text window and a box for initials; constructing a window already paints it, so
// graphics mode must be open first. Coordinates are cut to whole pixels when drawn.
class win {
public:
    float x, y, width, height, back_colour, text_colour;

    win(float x, float y, float width, float height, float back_colour, float text_colour);
    void open_win();
    void close_win();
    void clear();
    void display(const char* buff, int slow);
    void display(int n);
};

void display_initials(const char* buff, int x, int y, int width, int height, w_colours back_colour,
                      w_colours text_colour);

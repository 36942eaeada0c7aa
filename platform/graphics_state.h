// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The graphics library's settings, shared by its drawing and text halves.
#pragma once

struct stroked_font;

namespace graphics_state {

struct viewport {
    int left = 0, top = 0, right = 639, bottom = 479;
    bool clip = true;
};

struct state {
    bool open = false;
    int result = 0;
    viewport view;
    int colour = 15;
    int fill_pattern = 1, fill_colour = 15;
    int cp_x = 0, cp_y = 0;
    // Text.
    int font = 0, direction = 0, charsize = 1;
    int user_mx = 1, user_dx = 1, user_my = 1, user_dy = 1;
    int horiz = 0, vert = 2;
};

extern state g;

// Sets one pixel given in viewport coordinates, honouring clipping.
void put(int x, int y, int colour);
void line(int x0, int y0, int x1, int y1, int colour);
void reset();

}  // namespace graphics_state

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/picture.h"
#include "platform/display.h"

// Straight into display memory, past the graphics library's viewport.
void plot_pixel(int x, int y, int n) { display::write(x, y, n); }

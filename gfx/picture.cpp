// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gfx/screen.h"
#include "gfx/sound_level.h"
#include "platform/console.h"

pict_stack_element pict_stack[pict_stack_size];
std::int16_t num_pict = 0;

namespace {

// Pixels of the vacated square still to repair, [x][y].
std::uint8_t to_plot[50][50];

bool meets(const pict_stack_element& e, int tpl, int tpr, int tpt, int tpb) {
    return e.left <= tpr && e.top <= tpb && e.right >= tpl && e.bottom >= tpt;
}

// Calls f(bitmap, x, y, ox, oy) for each pixel (x, y) of `e`'s bitmap that
// falls in the removed square at (ox, oy); pixels outside it could never match.
template <class F>
void over_removed_square(const pict_stack_element& e, int tpl, int tpt, F f) {
    const bitmap& b = *e.pict_ptr->bitmap_ptr;
    int dx = e.left - tpl, dy = e.top - tpt;
    int x0 = std::max(0, -dx), x1 = std::min<int>(b.width, 50 - dx);
    int y0 = std::max(0, -dy), y1 = std::min<int>(b.height, 50 - dy);
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) f(b, x, y, dx + x, dy + y);
}

}  // namespace

picture::picture(bitmap* b_ptr, int x, int y, relation, picture*) {
    bitmap_ptr = b_ptr;
    pict_stack[num_pict] = {this, static_cast<std::int16_t>(x), static_cast<std::int16_t>(x + 50),
                            static_cast<std::int16_t>(y), static_cast<std::int16_t>(y + 50)};
    ++num_pict;
    if (num_pict == pict_stack_size) {
        close_screen();
        std::fputs("Program error - too many pitures displayed.\n", stderr);
        std::fputs("Press any key to exit.\n", stderr);
        console::getch();
        std::exit(1);
    }

    const bitmap& b = *bitmap_ptr;
    for (int i = 0; i < b.height; ++i)
        for (int j = 0; j < b.width; ++j)
            if (b.used[j][i]) plot_pixel(x + j, y + i, b.colour[j][i]);

    noise* tune = nullptr;
    if (sound_level == 1) tune = b.noise1;
    if (sound_level == 2) tune = b.noise2 ? b.noise2 : b.noise1;
    if (tune) tune->play();
}

picture::~picture() {
    int this_pict = 0;
    while (this_pict < num_pict && pict_stack[this_pict].pict_ptr != this) ++this_pict;
    if (this_pict == num_pict) return;  // not on the stack: nothing of it is on screen

    std::memcpy(to_plot, bitmap_ptr->used, sizeof to_plot);
    const pict_stack_element& removed = pict_stack[this_pict];
    int tpl = removed.left, tpr = removed.right, tpt = removed.top, tpb = removed.bottom;

    // Pixels hidden by pictures in front stay as they are.
    for (int n = num_pict - 1; n > this_pict; --n)
        if (meets(pict_stack[n], tpl, tpr, tpt, tpb))
            over_removed_square(pict_stack[n], tpl, tpt, [](const bitmap& b, int x, int y, int ox, int oy) {
                if (b.used[x][y]) to_plot[ox][oy] = 0;
            });

    // The nearest picture behind that is opaque at a pixel shows there.
    for (int p = this_pict - 1; p >= 0; --p) {
        const pict_stack_element& e = pict_stack[p];
        if (meets(e, tpl, tpr, tpt, tpb))
            over_removed_square(e, tpl, tpt, [&e](const bitmap& b, int x, int y, int ox, int oy) {
                if (to_plot[ox][oy] && b.used[x][y]) {
                    plot_pixel(e.left + x, e.top + y, b.colour[x][y]);
                    to_plot[ox][oy] = 0;
                }
            });
    }

    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y)
            if (to_plot[x][y]) plot_pixel(tpl + x, tpt + y, 0);

    for (int n = this_pict; n < num_pict - 1; ++n) pict_stack[n] = pict_stack[n + 1];
    --num_pict;
}

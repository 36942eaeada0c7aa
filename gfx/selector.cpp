// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/selector.h"

#include <cstdio>
#include <new>

#include "gfx/check_alloc.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "platform/runtime.h"

// Moves a hand picture over a column of entries numbered 1 to max. Nothing is drawn until point_at
// is called; it deletes the old hand, which repairs the screen beneath, before drawing the new
// one.
selector::selector(int px, int py, int pgap, int pmax)
    : x(static_cast<std::int16_t>(px)),
      y(static_cast<std::int16_t>(py)),
      gap(static_cast<std::int16_t>(pgap)),
      max(static_cast<std::int16_t>(pmax)),
      sel(1),
      pointer(nullptr) {}

selector::~selector() { hide(); }

void selector::hide() { del(pointer); }

void selector::point_at(const int p) {
    sel = static_cast<std::int16_t>(p);
    hide();
    if (p < 1 || p > max) {
        close_screen();
        std::fprintf(stderr, "point_at error %d\n", p);
        rt::abort();
    }
    // With y 100 and gap 30, entry 3 is at 160.
    pointer = new (std::nothrow) picture(hand, x, y + gap * (sel - 1), picture::in_front, nullptr);
    check_alloc(pointer);
}

// Gives back the new entry, not the old one; with max 4, 4 wraps to 1.
int selector::operator++(int) {
    ++sel;
    if (sel > max) sel = 1;
    point_at(sel);
    return sel;
}

int selector::operator--(int) {
    --sel;
    if (sel < 1) sel = max;
    point_at(sel);
    return sel;
}

int selector::selection() { return sel; }

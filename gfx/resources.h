// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The resource set: every sprite and the two life-lost tunes, loaded once.
#pragma once
#include "gfx/bitmap.h"

extern bitmap *strawberry, *pineapple, *plum, *banana, *go, *button1, *button2, *button3, *button4,
    *pass, *life, *face0, *face1, *face2, *face3, *face4, *facesad, *hand, *tick, *cross, *sound0,
    *sound1, *sound2;
extern noise *loose_life1, *loose_life2;

// In loading order, each checked with check_alloc before the next.
void load_resource_set();
// In the same order, strawberry first.
void release_resource_set();

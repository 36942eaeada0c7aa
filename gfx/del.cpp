// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/bitmap.h"
#include "gfx/picture.h"

void del(bitmap*& ptr) {
    delete ptr;
    ptr = nullptr;
}

void del(noise*& ptr) {
    delete ptr;
    ptr = nullptr;
}

void del(picture*& ptr) {
    delete ptr;
    ptr = nullptr;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The pointing hand over a column of entries, and the face indicator.
#pragma once
#include <cstdint>

class picture;

class selector {
public:
    std::int16_t x, y, gap, max, sel;
    picture* pointer;

    selector(int px, int py, int pgap, int pmax);
    ~selector();
    void hide();
    void point_at(const int p);
    int operator++(int);
    int operator--(int);
    int selection();
};

void show_face(const int state);

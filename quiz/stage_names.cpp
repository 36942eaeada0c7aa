// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/stage_names.h"

#include "gfx/resources.h"

// Maps a stage number to its name, fruit and bonus points. The number indexes the table directly,
// from 1 for the first stage. The fruit and the points are separate switches over 1 to 4, so a new
// stage needs an entry in each.
const char* const bonus_name[6] = {"", "Iguanodon", "Stegoceras", "Styracosaurus", "Tyrannosaurus", ""};

const char* stage_name(int stage) { return stage >= 0 && stage < 6 ? bonus_name[stage] : ""; }

bitmap* stage_fruit(int stage) {
    switch (stage) {
    case 1: return strawberry;
    case 2: return plum;
    case 3: return banana;
    case 4: return pineapple;
    default: return nullptr;
    }
}

int bonus_points(int stage) {
    switch (stage) {
    case 1: return 10;
    case 2: return 15;
    case 3: return 20;
    case 4: return 25;
    default: return 0;
    }
}

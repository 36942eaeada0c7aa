// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The stages' names and bonus fruit.
#pragma once

class bitmap;

extern const char* const bonus_name[6];

// The name of a stage; "" for stages the table does not name.
const char* stage_name(int stage);
// The stage's fruit, or null after stage 4.
bitmap* stage_fruit(int stage);
// The points of the stage's bonus, 0 after stage 4.
int bonus_points(int stage);

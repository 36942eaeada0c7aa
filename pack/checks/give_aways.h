// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Warnings of questions that tell their answer to a player who does not know it.
#pragma once
#include <vector>

#include "pack/model.h"

// Within a question: the right answer alone has a telling word of the
// question ("independent from Sudan": "South Sudan"); one answer alone starts
// with an article ("The United Kingdom" among "France", "Spain" ...); the
// question asks a rounding ("to the nearest 100,000") that answers do not
// keep. Across the pack: a question whose text names the right answer of
// another on the same subject ("Apple" and "the first iPhone").
void check_give_aways(const pack& p, std::vector<problem>& problems);

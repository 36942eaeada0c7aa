// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The rules of the table: who earns a place, and where the new entry goes.
#pragma once
#include "scores/score_file.h"

// At least the tenth score: an equal score pushes that entry out.
bool qualifies(const score_record table[num_scores], int score);

// The tenth entry is replaced by the new one, which then rises above every
// entry whose score is lower or equal, in one pass from the bottom.
void insert_score(score_record table[num_scores], const char* initials, int score);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "scores/score_table.h"

#include <cstdint>
#include <cstdio>
#include <utility>

// Decides whether a score earns a place and puts it there; both functions rely on a full table
// sorted best first, where the last entry is the one to beat.
bool qualifies(const score_record table[num_scores], int score) { return score >= table[num_scores - 1].score; }

void insert_score(score_record table[num_scores], const char* initials, int score) {
    score_record& last = table[num_scores - 1];
    std::snprintf(last.initials, sizeof last.initials, "%s", initials);
    // Clamped before the cast, so that 40000 is stored as 32767 and does not wrap below zero.
    last.score = static_cast<std::int16_t>(score > 32767 ? 32767 : score < -32768 ? -32768 : score);
    for (int i = num_scores - 1; i >= 1; --i)
        if (table[i].score >= table[i - 1].score) std::swap(table[i], table[i - 1]);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once

// The last step of a game: record `score` if it earns a place.
void high_score_entry(int score);

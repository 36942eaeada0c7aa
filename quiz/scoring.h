// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Points, the streak on the face, bonus fruit and lives, after each answer.
#pragma once
#include "quiz/game_state.h"

void score_correct(game_state& g, stage_state& s);
// A wrong answer or a time-out.
void score_failure(game_state& g, stage_state& s);

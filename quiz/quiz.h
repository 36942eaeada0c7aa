// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once
#include "quiz/game_state.h"

// One whole game, ending with the high-score step.
void quiz();

// The stages of a game, up to the high-score step; the question stream stays open.
void play_game(game_state& g);

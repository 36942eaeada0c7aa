// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// One stage: its screen, its questions in random order, its turns.
#pragma once
#include <optional>

#include "gfx/win.h"
#include "quiz/game_state.h"

// The windows the stage screen makes for the whole stage.
struct stage_windows {
    std::optional<win> win_stage, win_score, win_qs_remaining, win_q;
};

// Draws the stage screen and makes its windows and pictures (steps 1 to 7).
void open_stage_screen(const game_state& g, stage_state& s, stage_windows& w);
// Removes the stage's pictures and releases its answer windows (step 12).
void close_stage_screen(stage_state& s);

void play_stage(game_state& g);

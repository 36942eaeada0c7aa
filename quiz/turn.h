// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// One question turn: the go prompt, the question and its answers, the answer
// wait with its time bar, the judgement and the marks.
#pragma once
#include "quiz/game_state.h"

enum turn_result { exit_game, passed, correct, wrong, timed_out };

// The result of an answer wait that ended with the pointer on entry `s`.
turn_result judge(int time_out, int s, int pass_available, const int ans_pos[4]);

// The answer clock, in hundredths of a second.
long clock_hundredths();

// Plays qs[q_pos[q_index]]; leaves the command that ended the turn in g.com.
turn_result play_turn(game_state& g, stage_state& s);

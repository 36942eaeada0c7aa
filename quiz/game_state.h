// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What a game and each of its stages keep while they are played.
#pragma once
#include "input/command.h"
#include "quiz/question_bank.h"

class win;
class picture;

struct game_state {
    int stage = 1;
    int score = 0;
    int num_lives = 3;
    command com = None;
};

struct stage_state {
    win* win_stage = nullptr;
    win* win_score = nullptr;
    win* win_qs_remaining = nullptr;
    win* win_q = nullptr;
    win* win_ans[4] = {};
    picture* pict_go = nullptr;
    picture* pict_button1 = nullptr;
    picture* pict_button2 = nullptr;
    picture* pict_button3 = nullptr;
    picture* pict_button4 = nullptr;
    picture* lives[3] = {};
    picture* bonuses[5] = {};
    int num_bonuses = 0;
    int face_state = 0;
    int q_pos[max_questions] = {};
    int q_index = 0;
    int q_count = 0;
};

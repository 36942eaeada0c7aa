// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/quiz.h"

#include "platform/game_events.h"
#include "quiz/question_bank.h"
#include "quiz/stage.h"
#include "scores/high_score_entry.h"

// Runs a game from its first stage to the high-score step. The first line is read ahead because
// load_stage expects it in t; each load leaves the following stage's there, so a failed stream
// ends the loop.
void play_game(game_state& g) {
    g.stage = 1;
    g.score = 0;
    g.num_lives = 3;
    question_stream.open("qse");
    read_line(question_stream, t);
    g.com = None;
    while (question_stream.good() && g.com != Exit && g.num_lives > 0) {
        play_stage(g);
        g.stage += 1;
    }
}

void quiz() {
    game_state g;
    game_events::game_start();
    play_game(g);
    high_score_entry(g.score);
    game_events::game_over(g.score);
    question_stream.close();
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/scoring.h"

#include <new>

#include "base/timing.h"
#include "gfx/bitmap.h"
#include "gfx/check_alloc.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/selector.h"
#include "gfx/sound_level.h"
#include "gfx/win.h"
#include "platform/game_events.h"
#include "quiz/stage_names.h"

// Applies an answer's outcome to score, lives and streak, then redraws the face, reports the
// standing and pauses. The streak lives in face_state between calls: above zero it counts correct
// answers, while -1 records one failure, so a correct answer after a failure only brings it back
// to 0.
void score_correct(game_state& g, stage_state& s) {
    g.score += 10;
    s.face_state += 1;
    if (s.face_state > 4) {
        // Five in a row. Stages past the fourth have no fruit and no points.
        g.score += bonus_points(g.stage);
        bitmap* fruit = stage_fruit(g.stage);
        if (fruit && s.num_bonuses < 5) {
            picture*& p = s.bonuses[s.num_bonuses];
            p = new (std::nothrow) picture(fruit, 310 + 30 * s.num_bonuses, 430);
            check_alloc(p);
            s.num_bonuses += 1;
        }
        s.face_state = 0;
    }
    s.win_score->display(g.score);
    show_face(s.face_state);
    game_events::standing(g.score, g.num_lives);
    jt_delay(1500);
}

// The first failure sets face_state to -1 whatever the streak was; a second in succession makes it
// -2, which costs a life and starts again from 0.
void score_failure(game_state& g, stage_state& s) {
    if (s.face_state > -1)
        s.face_state = -1;
    else
        s.face_state -= 1;
    if (s.face_state < -1) {
        if (sound_level == 1 && loose_life1) loose_life1->play();
        if (sound_level == 2 && loose_life2) loose_life2->play();
        if (g.num_lives > 0) {
            // Counting down first gives the last picture's index: from 3 lives, lives[2] goes.
            g.num_lives -= 1;
            del(s.lives[g.num_lives]);
        }
        s.face_state = 0;
    }
    show_face(s.face_state);
    game_events::standing(g.score, g.num_lives);
    jt_delay(2300);
}

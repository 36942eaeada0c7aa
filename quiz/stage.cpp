// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/stage.h"

#include <new>

#include "gfx/bitmap.h"
#include "gfx/check_alloc.h"
#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/selector.h"
#include "gfx/title.h"
#include "gfx/win.h"
#include "platform/game_events.h"
#include "platform/graphics.h"
#include "quiz/end_of_stage.h"
#include "quiz/question_bank.h"
#include "quiz/random_order.h"
#include "quiz/stage_names.h"
#include "quiz/turn.h"
#include "quiz/stage_layout.h"

// Plays one stage: it builds the screen, loads and shuffles the questions, runs turns until the
// count, the lives or the player ends them, and takes the screen down. The turns reach windows and
// pictures through stage_state, which holds plain pointers. Four of those windows belong to
// stage_windows, so that object has to outlive the turns; the answer windows and pictures are
// allocated here and released by close_stage_screen.
void open_stage_screen(const game_state& g, stage_state& s, stage_windows& w) {
    cleardevice();
    draw_title();
    setusercharsize(180, 100, 180, 100);

    w.win_stage.emplace(300, 0, 50, 20, w_black, w_white);
    w.win_stage->display(g.stage);
    w.win_score.emplace(460, 12, 50, 20, w_black, w_white);
    w.win_score->display(g.score);
    w.win_qs_remaining.emplace(320, 25, 50, 20, w_black, w_white);
    s.win_stage = &*w.win_stage;
    s.win_score = &*w.win_score;
    s.win_qs_remaining = &*w.win_qs_remaining;

    // The windows' numbers leave their own size behind; the labels are at 180/100.
    setusercharsize(180, 100, 180, 100);
    setcolor(w_light_grey);
    settextjustify(RIGHT_TEXT, TOP_TEXT);
    outtextxy(300, 0, "Stage ");
    outtextxy(460, 12, "Score ");
    outtextxy(320, 25, "Questions ");
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(0, 440, "Lives");

    // The lives array has three slots, so g.num_lives must not exceed 3 here. Lives lost in
    // earlier stages leave their slots null.
    for (int l = 0; l < g.num_lives; ++l) s.lives[l] = new (std::nothrow) picture(life, 55 + 30 * l, 430);
    game_events::standing(g.score, g.num_lives);

    s.num_bonuses = 0;
    outtextxy(233, 440, "Bonus");
    setusercharsize(100, 100, 100, 100);
    outtextxy(233, 460, stage_name(g.stage));

    s.face_state = 0;
    show_face(0);

    w.win_q.emplace(question_window.left, question_window.top, question_window.width, question_window.height,
                    w_blue_grey, w_white);
    s.win_q = &*w.win_q;
    for (int i = 0; i < 4; ++i) {
        // The tops come out as 180, 240, 300 and 360, the same heights as the four button pictures
        // below.
        const window_box a = answer_window(i);
        s.win_ans[i] = new (std::nothrow) win(a.left, a.top, a.width, a.height, w_dark_grey, w_white);
        check_alloc(s.win_ans[i]);
    }
    s.pict_go = new (std::nothrow) picture(go, 541, 0);
    check_alloc(s.pict_go);
    s.pict_button1 = new (std::nothrow) picture(button1, 560, 180);
    check_alloc(s.pict_button1);
    s.pict_button2 = new (std::nothrow) picture(button2, 560, 240);
    check_alloc(s.pict_button2);
    s.pict_button3 = new (std::nothrow) picture(button3, 560, 300);
    check_alloc(s.pict_button3);
    s.pict_button4 = new (std::nothrow) picture(button4, 560, 360);
    check_alloc(s.pict_button4);
}

// Releases what open_stage_screen and score_correct allocated. The windows held in stage_windows
// are not touched; they go when play_stage returns.
void close_stage_screen(stage_state& s) {
    while (s.num_bonuses > 0) {
        s.num_bonuses -= 1;
        del(s.bonuses[s.num_bonuses]);
    }
    for (int l = 2; l >= 0; --l) del(s.lives[l]);
    show_face(-2);
    del(s.pict_go);
    del(s.pict_button1);
    del(s.pict_button2);
    del(s.pict_button3);
    del(s.pict_button4);
    for (win*& a : s.win_ans) {
        delete a;
        a = nullptr;
    }
}

void play_stage(game_state& g) {
    stage_state s;
    stage_windows w;
    open_stage_screen(g, s, w);

    load_stage();
    // load_stage has to come first, since it sets qs_in_stage, the number of entries shuffled into
    // q_pos.
    random_order(qs_in_stage, s.q_pos);
    s.q_count = 15;
    // A stage asks at most 15 questions: with 40 loaded it asks 15, with 9 it asks 9, and with
    // none the loop is skipped.
    if (qs_in_stage < s.q_count) s.q_count = qs_in_stage;
    s.q_index = 0;

    while (s.q_count > 0 && g.com != Exit && g.num_lives > 0) {
        if (play_turn(g, s) == exit_game) break;
        s.q_index += 1;
        // A passed question uses up an entry of q_pos but not the count, so the index can run off
        // the end. With 15 questions and one pass there are 16 turns, and the last takes q_pos[0]
        // again.
        if (s.q_index == qs_in_stage) s.q_index = 0;
        s.q_count -= 1;
    }

    close_stage_screen(s);

    // load_stage has already tried to read the next stage's first line, so the stream's state
    // tells whether there is one.
    if (g.com != Exit && g.num_lives > 0) end_of_stage(g.stage, question_stream.good());
}

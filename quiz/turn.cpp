// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/turn.h"

#include <new>
#include <optional>

#include "base/timing.h"
#include "gfx/bitmap.h"
#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/selector.h"
#include "gfx/win.h"
#include "input/commands.h"
#include "platform/game_events.h"
#include "platform/graphics.h"
#include "platform/runtime.h"
#include "platform/tick_clock.h"
#include "quiz/random_order.h"
#include "quiz/scoring.h"

// Runs a question from the go prompt to the marks and decides its result. play_turn shuffles the
// answers into the windows, polls commands against the clock, and hands the final pointer place to
// judge, which looks it up in the same shuffle. The result then selects the scoring routine, whose
// pause keeps the marks on screen before everything is cleared. A time-out outranks whatever the
// pointer rests on, and leaving the game returns before any scoring.
turn_result judge(int time_out, int s, int pass_available, const int ans_pos[4]) {
    if (time_out) return timed_out;
    if (s == 5 && pass_available) return passed;
    if (s >= 1 && s <= 4 && ans_pos[s - 1] == 0) return correct;
    return wrong;
}

long clock_hundredths() { return tick_clock::hundredths(rt::clock()); }

namespace {

constexpr long time_limit = 1600;  // hundredths
constexpr int bar_left = 0, bar_right = 20, bar_top = 180, bar_bottom = 410;
constexpr int bar_height = bar_bottom - bar_top;

}  // namespace

turn_result play_turn(game_state& g, stage_state& s) {
    const question& qn = qs[s.q_pos[s.q_index]];

    s.win_qs_remaining->display(s.q_count);

    // Go prompt: the hand rests on the go button.
    std::optional<selector> sel;
    sel.emplace(585, 15, 0, 1);
    sel->point_at(1);
    // The last turn may have left Enter here, which would skip the wait.
    g.com = None;
    while (g.com != Enter && g.com != Exit) g.com = get_command();
    sel->hide();
    if (g.com == Exit) return exit_game;

    flush_commands();

    // Kept as 0 or 1 because it is also added to the four answer places below; place 5 counts as a
    // pass only when it is 1.
    int pass_available = jtrand(100.0f) > 80.0f ? 1 : 0;
    picture* pass_button = nullptr;
    if (pass_available) pass_button = new (std::nothrow) picture(pass, 560, 420);

    game_events::asking();
    s.win_q->display(qn.q, 1);
    jt_delay(1000);

    int ans_pos[4];
    // ans_pos[w] is the answer shown in window w, and answer 0 is the correct one. With {2, 0, 3,
    // 1} the second window is right, so judge returns correct for place 2.
    random_order(4, ans_pos);
    for (int w = 0; w < 4; ++w) s.win_ans[w]->display(qn.ans[ans_pos[w]], 1);

    // The clock starts only once every answer is written.
    long start = clock_hundredths();
    long previous = start;
    game_events::answering(start, time_limit);
    int time_out = 0;

    setfillstyle(SOLID_FILL, w_red);
    bar(bar_left, bar_top, bar_right, bar_bottom);

    sel.emplace(585, 195, 60, 4 + pass_available);
    sel->point_at(1);

    g.com = None;
    while (g.com != Enter && g.com != Exit && time_out == 0) {
        long now = clock_hundredths();
        // Exactly 1600 hundredths is still in time. Past that, e is held at the limit so the bar
        // stops at its bottom edge, 410.
        if (now - start > time_limit) time_out = 1;
        long e = time_out ? time_limit : now - start;
        // The used time grows down from the top of the bar.
        setfillstyle(SOLID_FILL, w_dark_grey);
        // Only the slice since the last round is painted. At 400 hundredths its lower edge is 180
        // + 400 * 230 / 1600 = 237 in whole pixels.
        bar(bar_left, static_cast<int>(bar_top + (previous - start) * bar_height / time_limit), bar_right,
            static_cast<int>(bar_top + e * bar_height / time_limit));
        previous = now;
        // A command is read even in the round that runs out of time; Exit then still leaves the
        // game, while Enter is judged as a time-out.
        g.com = get_command();
        if (g.com == Up) (*sel)++;
        if (g.com == Down) (*sel)--;
    }

    setfillstyle(SOLID_FILL, w_black);
    bar(bar_left, bar_top, bar_right, bar_bottom);

    if (g.com == Exit) {
        sel->hide();
        del(pass_button);
        return exit_game;
    }

    turn_result result = judge(time_out, sel->selection(), pass_available, ans_pos);
    {
        game_events::turn_report r;
        r.stage = g.stage;
        r.question = s.q_pos[s.q_index];
        int at = sel->selection();
        // This is the answer's number, not its window: with {2, 0, 3, 1}, place 1 reports 2. A
        // pass or a time-out reports -1.
        r.chosen = !time_out && at >= 1 && at <= 4 ? ans_pos[at - 1] : -1;
        r.result = result;
        r.hundredths = time_out ? time_limit : previous - start;
        r.place = time_out ? 0 : at;
        for (int w = 0; w < 4; ++w)
            if (ans_pos[w] == 0) r.right_place = w + 1;
        game_events::turn(r);
    }

    // The right answer gets a tick whatever the result; the other three get crosses only after a
    // wrong answer or a time-out. Otherwise their entries stay null.
    picture* m[4] = {};
    for (int w = 0; w < 4; ++w) {
        if (ans_pos[w] == 0)
            m[w] = new (std::nothrow) picture(tick, 510, 180 + 60 * w);
        else if (result == wrong || result == timed_out)
            m[w] = new (std::nothrow) picture(cross, 510, 180 + 60 * w);
    }

    switch (result) {
    case passed:
        // A pass does not count against the stage's questions.
        s.q_count += 1;
        sel->hide();
        jt_delay(1000);
        break;
    case timed_out:
        sel->hide();
        score_failure(g, s);
        break;
    case correct:
        score_correct(g, s);
        break;
    case wrong:
        score_failure(g, s);
        break;
    case exit_game:
        break;
    }

    for (picture*& mark : m) del(mark);
    for (win* a : s.win_ans) a->clear();
    s.win_q->clear();
    del(pass_button);
    sel->hide();
    return result;
}

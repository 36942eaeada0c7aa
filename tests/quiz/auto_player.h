// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A headless back end that plays the quiz: every tick it looks at the screen
// and the picture stack, and types what its plan says. It finds the question
// and the window of the correct answer by drawing the texts of the question
// table into a copy of the windows and comparing them with the screen.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gfx/colours.h"
#include "gfx/picture.h"
#include "gfx/resources.h"
#include "gfx/win.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "quiz/game_state.h"
#include "quiz/question_bank.h"
#include "quiz/stage_layout.h"
#include "quiz/stage_names.h"

namespace quiz_play {

enum action { answer_correct, answer_wrong, let_time_run_out, take_pass, quit };

struct turn_record {
    int stage = 0;
    int question = -1;        // index into qs
    int correct_window = -1;  // 0 to 3
    bool pass_offered = false;
    int questions_shown = -1;  // in the "Questions" counter
    action taken = answer_correct;
    std::int64_t wait_start = 0, wait_end = 0;  // ticks of the answer wait
    // Seen while the marks were on screen.
    int ticks = 0, crosses = 0;
    bitmap* face = nullptr;
    int lives_shown = 0;
    int bonuses = 0;  // fruit in the bonus row
};

struct end_of_stage_record {
    int stage = 0;
    std::string message;  // the first frame shows it and the stage's name, and nothing else but fruit
    int fruit_shown = 0;            // most fruit pictures at once
    bool fruit_off_the_text = true;
    bool only_fruit = true;
    bitmap* fruit = nullptr;
};

inline int find_picture(bitmap* b, int left = -1, int top = -1) {
    for (int n = 0; n < num_pict; ++n) {
        const pict_stack_element& e = pict_stack[n];
        if (e.pict_ptr->bitmap_ptr == b && (left < 0 || e.left == left) && (top < 0 || e.top == top)) return n;
    }
    return -1;
}

inline int count_pictures(bitmap* b) {
    int n = 0;
    for (int i = 0; i < num_pict; ++i) n += pict_stack[i].pict_ptr->bitmap_ptr == b;
    return n;
}

// Draws on the screen, hands the drawing to `look`, then puts screen and
// graphics settings back as they were.
inline void on_scratch(const std::function<void()>& draw, const std::function<void()>& look) {
    static std::uint8_t saved[display::height][display::width];
    std::memcpy(saved, display::memory, sizeof saved);
    graphics_state::state settings = graphics_state::g;
    std::uint64_t generation = display::generation;
    draw();
    look();
    std::memcpy(display::memory, saved, sizeof saved);
    graphics_state::g = settings;
    display::generation = generation;
}

// A fingerprint of the screen's pixels in a window, edges included.
inline std::uint64_t region_hash(const window_box& b) {
    std::uint64_t h = 14695981039346656037ull;
    for (int row = b.top; row <= b.top + b.height; ++row)
        for (int col = b.left; col <= b.left + b.width; ++col) h = (h ^ display::memory[row][col]) * 1099511628211ull;
    return h;
}

// The fingerprint of that window after `show` has drawn into it.
inline std::uint64_t drawn_hash(const window_box& b, int back, const std::function<void(win&)>& show) {
    std::uint64_t h = 0;
    on_scratch(
        [&] {
            win probe(b.left, b.top, b.width, b.height, back, w_white);
            show(probe);
        },
        [&] { h = region_hash(b); });
    return h;
}

// Whether the window shows what `show` draws.
inline bool window_shows(const window_box& b, int back, const std::function<void(win&)>& show) {
    return region_hash(b) == drawn_hash(b, back, show);
}

class auto_player : public headless::backend {
public:
    // One action for each turn that counts; passes are taken on top of them.
    std::vector<action> plan;
    int passes_wanted = 0;
    bool quit_at_go = false;
    // The answer of turn `slow_turn` (from 0) is typed `slow_ticks` after the wait begins.
    int slow_turn = -1;
    std::int64_t slow_ticks = 0;
    const game_state* game = nullptr;
    // Called on every look, for screenshots and extra checks.
    std::function<void(auto_player&)> watcher;
    // Called around every look, so that a benchmark can leave the player's time out.
    std::function<void()> before_look, after_look;

    std::vector<turn_record> turns;
    std::vector<end_of_stage_record> ends;
    int passes_taken = 0;
    std::size_t next_action = 0;

    explicit auto_player(headless::options o = {}) : headless::backend(std::move(o)) {}

    void wait_until(std::int64_t tick) override {
        while (ticks() < tick) {
            headless::backend::wait_until(ticks() + 1);
            timed_look();
        }
    }
    void idle() override {
        headless::backend::idle();
        timed_look();
    }

    bool in_answer_wait() const { return waiting_for_answer; }
    const turn_record* current_turn() const { return turns.empty() ? nullptr : &turns.back(); }

private:
    bool waiting_for_answer = false;
    bool in_end_of_stage = false;
    // How each question of the stage and its correct answer in each window look.
    int known_stage = -1;
    std::uint64_t question_looks[max_questions] = {};
    std::uint64_t answer_looks[4][max_questions] = {};
    std::vector<std::uint64_t> number_looks;

    void learn_questions(int stage) {
        known_stage = stage;
        for (int n = 0; n < qs_in_stage; ++n) {
            question_looks[n] = drawn_hash(question_window, w_blue_grey, [&](win& w) { w.display(qs[n].q, 0); });
            for (int w = 0; w < 4; ++w)
                answer_looks[w][n] =
                    drawn_hash(answer_window(w), w_dark_grey, [&](win& p) { p.display(qs[n].ans[0], 0); });
        }
    }
    std::vector<const char*> held_keys;
    std::int64_t held_until = 0;

    void type(const char* key) {
        if (held_until > ticks())
            held_keys.push_back(key);
        else
            this->key(ticks(), key);
    }

    void timed_look() {
        if (before_look) before_look();
        look();
        if (after_look) after_look();
    }

    void look() {
        if (!window_open) return;
        if (!held_keys.empty() && ticks() >= held_until) {
            for (const char* k : held_keys) this->key(ticks(), k);
            held_keys.clear();
        }
        int hand_at = find_picture(hand);
        int hand_x = hand_at < 0 ? -1 : pict_stack[hand_at].left, hand_y = hand_at < 0 ? -1 : pict_stack[hand_at].top;
        bool bar_running = display::memory[410][10] == w_red;

        if (hand_x == 585 && hand_y == 15 && keyboard::waiting() == 0) type(quit_at_go ? "Escape" : "Return");

        if (bar_running && !waiting_for_answer && hand_x == 585 && hand_y == 195) start_answer();
        if (!bar_running && waiting_for_answer) {
            waiting_for_answer = false;
            turns.back().wait_end = ticks();
        }
        if (!turns.empty() && find_picture(tick) >= 0) {
            turn_record& r = turns.back();
            r.ticks = count_pictures(tick);
            r.crosses = count_pictures(cross);
            int face_at = -1;
            for (bitmap* f : {face0, face1, face2, face3, face4, facesad})
                if ((face_at = find_picture(f, 490, 430)) >= 0) break;
            r.face = face_at < 0 ? nullptr : pict_stack[face_at].pict_ptr->bitmap_ptr;
            r.lives_shown = count_pictures(life);
            r.bonuses = 0;
            for (int n = 0; n < num_pict; ++n) r.bonuses += pict_stack[n].top == 430 && pict_stack[n].left >= 310 &&
                                                           pict_stack[n].left < 460;
        }
        look_at_end_of_stage();
        if (watcher) watcher(*this);
    }

    void start_answer() {
        waiting_for_answer = true;
        turn_record r;
        r.stage = game ? game->stage : 0;
        r.wait_start = ticks();
        r.pass_offered = find_picture(pass, 560, 420) >= 0;
        if (known_stage != r.stage) learn_questions(r.stage);
        std::uint64_t question_seen = region_hash(question_window);
        for (int n = 0; n < qs_in_stage && r.question < 0; ++n)
            if (question_looks[n] == question_seen) r.question = n;
        if (r.question >= 0)
            for (int w = 0; w < 4 && r.correct_window < 0; ++w)
                if (answer_looks[w][r.question] == region_hash(answer_window(w))) r.correct_window = w;
        if (number_looks.empty())
            for (int n = 0; n <= 30; ++n)
                number_looks.push_back(drawn_hash({320, 25, 50, 20}, w_black, [&](win& w) { w.display(n); }));
        std::uint64_t counter_seen = region_hash({320, 25, 50, 20});
        for (int n = 0; n < static_cast<int>(number_looks.size()) && r.questions_shown < 0; ++n)
            if (number_looks[n] == counter_seen) r.questions_shown = n;

        if (static_cast<int>(turns.size()) == slow_turn) held_until = ticks() + slow_ticks;
        int entries = r.pass_offered ? 5 : 4;
        if (r.pass_offered && passes_taken < passes_wanted) {
            ++passes_taken;
            r.taken = take_pass;
        } else {
            r.taken = next_action < plan.size() ? plan[next_action++] : answer_correct;
        }
        int target = 0;  // entry to choose, from 1
        switch (r.taken) {
        case answer_correct: target = r.correct_window + 1; break;
        case answer_wrong: target = r.correct_window == 0 ? 2 : 1; break;
        case take_pass: target = 5; break;
        case let_time_run_out: break;
        case quit: type("Escape"); break;
        }
        if (target > 0) {
            // Every other turn goes round backwards, through the pass button when there is one.
            if (turns.size() % 2 == 0)
                for (int e = 1; e < target; ++e) type("Down");
            else
                for (int e = 0; e < (1 - target + entries) % entries; ++e) type("Up");
            type("Return");
        }
        turns.push_back(r);
    }

    // The display is the only screen without the go button that shows red text.
    void look_at_end_of_stage() {
        if (find_picture(go) >= 0) {
            in_end_of_stage = false;
            return;
        }
        bool red_text = false;
        for (int y = 230; y <= 250 && !red_text; ++y)
            for (int x = 100; x < 540 && !red_text; ++x) red_text = display::memory[y][x] == w_red;
        bool now_in = game && red_text;
        if (now_in && !in_end_of_stage) {
            end_of_stage_record e;
            e.stage = game->stage;
            for (std::string m : {"End of Stage " + std::to_string(e.stage), std::string("End of Quiz")})
                if (e.message.empty() && end_text_shown(e.stage, m)) e.message = m;
            ends.push_back(e);
        }
        in_end_of_stage = now_in;
        if (!now_in) return;
        end_of_stage_record& e = ends.back();
        int shown = 0;
        for (int n = 0; n < num_pict; ++n) {
            const pict_stack_element& p = pict_stack[n];
            bitmap* b = p.pict_ptr->bitmap_ptr;
            if (b != strawberry && b != plum && b != banana && b != pineapple) e.only_fruit = false;
            e.fruit = b;
            ++shown;
            if (169 < p.top && p.top < 289 && 150 < p.left && p.left < 490) e.fruit_off_the_text = false;
        }
        if (shown > e.fruit_shown) e.fruit_shown = shown;
    }

    // The screen shows the two lines of the display, and nothing but fruit over them.
    static bool end_text_shown(int stage, const std::string& message) {
        static std::uint8_t screen[display::height][display::width];
        std::memcpy(screen, display::memory, sizeof screen);
        bool same = true;
        on_scratch(
            [&] {
                cleardevice();
                setviewport(0, 0, getmaxx(), getmaxy(), 0);
                settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
                setusercharsize(300, 100, 300, 100);
                setcolor(w_red);
                settextjustify(CENTER_TEXT, CENTER_TEXT);
                outtextxy(319, 239, message.c_str());
                setusercharsize(200, 100, 200, 100);
                outtextxy(319, 269, stage_name(stage));
            },
            [&] {
                for (int y = 0; y < display::height; ++y)
                    for (int x = 0; x < display::width; ++x) {
                        bool under_fruit = false;
                        for (int n = 0; n < num_pict; ++n)
                            under_fruit = under_fruit || (x >= pict_stack[n].left && x < pict_stack[n].right &&
                                                          y >= pict_stack[n].top && y < pict_stack[n].bottom);
                        if (!under_fruit && screen[y][x] != display::memory[y][x]) same = false;
                    }
            });
        return same;
    }
};

}  // namespace quiz_play

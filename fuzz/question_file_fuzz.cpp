// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The question file "qse": read stage by stage with load_stage, each stage
// put in random order, and every text drawn in the game's windows.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "gfx/colours.h"
#include "gfx/win.h"
#include "platform/graphics.h"
#include "quiz/open_text.h"
#include "quiz/question_bank.h"
#include "quiz/random_order.h"
#include "quiz/stage_layout.h"

namespace question_file_fuzz {

// Descrambling can be undone for every line the reader takes.
void check_lines_round_trip() {
    text_stream in;
    in.open("qse");
    char line[max_line + 1];
    for (read_line(in, line); in.good(); read_line(in, line)) {
        char copy[max_line + 1];
        std::memcpy(copy, line, sizeof copy);
        open_text(copy);
        if (std::strlen(copy) != std::strlen(line)) fuzz_support::broken("descrambling changed a line's length");
        close_text(copy);
        if (std::strcmp(copy, line) != 0) fuzz_support::broken("scrambling does not undo descrambling");
    }
}

void check_table() {
    if (qs_in_stage < 0 || qs_in_stage > max_questions) fuzz_support::broken("question count out of range");
    for (int n = 0; n < max_questions; ++n) {
        bool filled = n < qs_in_stage;
        if ((qs[n].q != nullptr) != filled) fuzz_support::broken("question table entry wrongly filled");
        for (char* a : qs[n].ans)
            if ((a != nullptr) != filled) fuzz_support::broken("answer table entry wrongly filled");
    }
    int pos[max_questions];
    bool seen[max_questions] = {};
    random_order(qs_in_stage, pos);
    for (int n = 0; n < qs_in_stage; ++n) {
        if (pos[n] < 0 || pos[n] >= qs_in_stage || seen[pos[n]]) fuzz_support::broken("not an order of the questions");
        seen[pos[n]] = true;
    }
}

// The question and answer windows of the game screen, as wide as there, so
// the texts wrap the same; only their first row is on screen, since filling
// the windows' full height would cost most of each run.
void draw_stage() {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    const int row = 20;
    win win_q(question_window.left, question_window.top, question_window.width, row, w_blue_grey, w_white);
    win* win_ans[4];
    for (int i = 0; i < 4; ++i) {
        const window_box a = answer_window(i);
        win_ans[i] = new win(a.left, a.top, a.width, row, w_dark_grey, w_white);
    }
    for (int n = 0; n < qs_in_stage; ++n) {
        win_q.display(qs[n].q, 0);
        for (int i = 0; i < 4; ++i) win_ans[i]->display(qs[n].ans[i], 0);
    }
    for (win* w : win_ans) delete w;
}

int one_input(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_own_directory();
    fuzz_support::open_screen();
    fuzz_support::write_file("qse", data, size);
    fuzz_support::fresh_backend();
    check_lines_round_trip();

    question_stream.open("qse");
    read_line(question_stream, t);
    while (question_stream.good()) {
        load_stage();
        check_table();
        draw_stage();
    }
    question_stream.close();
    return 0;
}

}  // namespace question_file_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return question_file_fuzz::one_input(data, size);
}
#endif

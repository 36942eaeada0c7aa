// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/question_bank.h"

#include <cstring>
#include <new>

#include "gfx/check_alloc.h"
#include "quiz/open_text.h"

char t[max_line + 1];
question qs[max_questions];
int qs_in_stage = 0;
text_stream question_stream;

namespace {

void release(char*& s) {
    delete[] s;
    s = nullptr;
}

void release(question& e) {
    release(e.q);
    for (char*& a : e.ans) release(a);
}

// The line in t, descrambled, as a string of its own.
char* take_line() {
    char* s = new (std::nothrow) char[std::strlen(t) + 1];
    check_alloc(s);
    open_text();
    std::strcpy(s, t);
    return s;
}

}  // namespace

void load_stage() {
    for (question& e : qs) release(e);
    qs_in_stage = 0;
    bool end_of_stage = false;
    while (qs_in_stage < max_questions && !end_of_stage) {
        // The file may end without a separator: the stage ends with it.
        if (!question_stream.good()) break;
        char* s = take_line();
        if (std::strncmp(s, "----", 4) != 0) {
            question& e = qs[qs_in_stage];
            e.q = s;
            for (char*& a : e.ans) {
                read_line(question_stream, t);
                if (!question_stream.good()) break;
                a = take_line();
            }
            if (!question_stream.good()) {
                // A block cut short by the end of the file is dropped.
                release(e);
                break;
            }
            ++qs_in_stage;
        } else {
            end_of_stage = true;
            delete[] s;
        }
        read_line(question_stream, t);
    }
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The question table of the current stage, read from "qse" a stage at a time.
#pragma once
#include "quiz/open_text.h"
#include "quiz/text_stream.h"

constexpr int max_questions = 200;

struct question {
    char* q;       // the question text, or null
    char* ans[4];  // ans[0] the correct answer, then three wrong ones
};

extern question qs[max_questions];
extern int qs_in_stage;
extern text_stream question_stream;

// Expects the stage's first line in t; leaves the next stage's first line there.
void load_stage();

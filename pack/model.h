// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The question pack as every reader fills it and every check reads it: its
// stages of five-line question blocks, and the findings about them.
#pragma once
#include <string>
#include <vector>

struct source_line {
    int number = 0;  // in the source file, from 1; 0 when it has none
    std::string text;
    int column = 0;  // from 1 where the line alone does not say (JSON); else 0
};

struct block {
    std::vector<source_line> lines;  // question, correct answer, three wrong ones
    // Where the question is in a file of records, for an author whose file is
    // of long lines: "questions[17]", "the 18th <question>", "row 23". Empty
    // when its line says where.
    std::string record = {};
};

struct stage {
    source_line title;  // "# " and the name
    std::string name;
    std::vector<block> blocks;
    bool whole = true;  // false for a part of a larger stage, cut to what the game loads
};

struct pack {
    std::vector<stage> stages;
};

// Why a question cannot be played.
enum class reason {
    none,
    question_type,    // true/false, short answer, matching ...
    answer_count,     // not one right and three wrong answers
    repeated_answer,  // an answer given twice
    undrawable,       // a character with no plain form
    invalid_text,     // not UTF-8
    long_word,        // a word longer than a window's word buffer
    long_line,        // a line longer than the game reads
    does_not_fit,     // text that runs out of its window
    empty_text,       // an empty question or answer
    damaged,          // a row or record that could not be read
};
constexpr int reasons = static_cast<int>(reason::damaged) + 1;

// How the summary counts questions skipped for `r`: "not four answers" ...
const char* reason_name(reason r);

struct problem {
    int line = 0;
    bool warning = false;
    std::string text;
    int column = 0;
    reason why = reason::none;  // an error that keeps a question from being played
    bool skipped = false;       // a warning that a question was left out, for `why`
    std::string group = {};     // of a finding told once a file (see fold_text_findings)
    int count = 0;              // what it counts: characters made plain, questions left out
    std::string kind = {};      // a check's name for what it found (see pack/checks/findings.h)
    std::string record = {};    // the question's record in a file of records (see block::record)
    std::string question = {};  // the first words of the question it is about
    bool note = false;          // a note of style, told only when asked for
};

// The warning that a question was left out.
problem skipped(int line, int column, reason why, const std::string& text);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Questions as most formats give them: a text and its answers in file order,
// the right ones marked. What the readers share between reading a question
// and adding it to the pack.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"
#include "pack/readers/import.h"

struct choice_question {
    imported_text q;
    std::vector<imported_text> answers;
    std::vector<bool> right;  // one for each answer
    std::string record = {};  // see block::record
};

// Adds questions of one right answer and three or more wrong ones to a pack; the
// others are skipped, each with a warning that says how many of each it has.
// Answers that carry their own labels in order ("A.", "b)", "(C)", "4.") lose
// them, with one note for the file.
class choice_builder {
public:
    pack_builder builder;

    void add(const std::string& key, const imported_text& stage_name, choice_question q,
             std::vector<problem>& problems);
    // The pack, and the note on labels if any were taken off.
    pack take(std::vector<problem>& problems);

private:
    int labelled = 0;
    int first_labelled_line = 0;
    std::string labels_seen;
};

// Takes off labels "A." ... when every answer carries the next one in order;
// `shown` gets the first and last ("A." and "D."). False when they do not.
bool take_labels(std::vector<imported_text>& answers, std::string& shown);

// A question's own number taken off: "1.", "1)", "Q1.", "Q1:", "Question 1:".
std::string_view without_number(std::string_view question);

// A choice's letter and its text: "B. text", "B) text", "(B) text", "b) text"
// give 'B'; 0 for anything else.
char choice_letter(std::string_view line, std::string_view& text);

// "ANSWER: B" and, as people type it, "Answer - B", "Ans: B", "Correct
// answer: B) text", and after choices a bare "B" or "(B)": the letter named,
// '?' for an answer line that names none, 0 for another line.
char answer_letter(std::string_view line, bool after_choices);

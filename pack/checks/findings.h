// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What is told of a file's findings: where each is, no more than a screenful
// of one kind unless all are asked for, and every one as a line of JSON.
#pragma once
#include <string>
#include <vector>

#include "pack/model.h"

constexpr int most_of_a_kind = 20;

// The kinds of the checks' findings, as the summary counts them and the
// report names them.
namespace kinds {
constexpr const char* answer_in_question = "answer-in-question";  // the right answer alone has its word
constexpr const char* names_another = "names-another";            // a question tells another's answer
constexpr const char* rounding = "rounding";                      // an answer not rounded as asked
constexpr const char* near_copy = "near-copy";                    // the same question asked twice
constexpr const char* form = "form";                              // note: the four answers unlike in form
constexpr const char* answer_reused = "answer-reused";            // note: another's right answer offered
}  // namespace kinds

// A finding of a check at line `at` of `b`, named by the question's record
// and first words.
problem finding(const block& b, std::size_t at, const char* kind, const std::string& text, bool note = false);
// A finding about `b` named by its record and first words, when it has none.
void locate(problem& p, const block& b);
// Another question as a finding names it: "the question at line 41 ("Which
// company made the first...")", or by its record in a file of records.
std::string question_named(const block& b);

// The kind a finding is counted as: a check's own, else "skipped" or "other".
std::string kind_name(const problem& p);

// "3 answer-in-question, 1 near-copy": the checks' findings of each kind, in
// order of first appearance; empty when there are none.
std::string kinds_counted(const std::vector<problem>& problems);

// The first `most_of_a_kind` findings of each kind, in order, and for each
// kind that had more one warning at the first left out that counts them, or
// all of them with `all`. A kind is the severity, the reason and the words of
// the text before what it quotes. Warnings are left out altogether when
// `quiet`.
std::vector<problem> at_most_of_a_kind(const std::vector<problem>& problems, bool quiet, bool all = false);

// One finding as a line of JSON: file, line, column, record, kind, severity,
// message, question.
std::string json_line(const std::string& file, const problem& p);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Texts as the checks compare them: words, answers, numbers.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// An answer as a player reads it: case and spacing aside.
std::string normal_form(const std::string& s);

// The first `shown` characters of `s`, quoted, with "..." when there are more.
std::string quoted_start(const std::string& s, std::size_t shown);
// A text shown in a message, cut to 30 characters.
std::string quoted(const std::string& s);

// The words of a text as a player reads them: letters and digits (of any
// alphabet; signs such as '«', '„' or '¿' part them), lower case, in order.
std::vector<std::string> word_sequence(const std::string& s);
// The same, each once, sorted.
std::vector<std::string> words_of(const std::string& s);

// A word by its first five letters (characters, not bytes), a plural 's' aside, so that "heart" and
// "hearts", "dart" and "darts", "capital" and "capitals" are one.
std::string stem(const std::string& w);

// Whether a word that `with_it` of a pack's `questions` questions have says
// little of what a question is about, whatever the language: "the", "de"
// or "az" are in many questions, "Mozart" in few.
bool says_little(int with_it, std::size_t questions);

// An answer of numbers only: "1945", "Four", "One hundred and two".
bool is_number(const std::string& answer);

// "1st", "2nd", "3rd", "18th".
std::string ordinal(int n);

// A word that asks which one of a kind, in the languages packs are written
// in: "which", "what", "quel", "welche", "qué", "quale" ... The word after
// it names the kind ("which city"), and an answer that has it ("New York
// City") gives nothing away by it.
bool asks_which(const std::string& w);

// A word that asks a question: "who", "when", "wer", "quién", "chi" ... and
// every word asks_which knows. It tells nothing of what is asked.
bool question_word(const std::string& w);

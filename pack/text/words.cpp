// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/text/words.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "pack/text/game_text.h"

std::string normal_form(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string quoted_start(const std::string& s, std::size_t shown) {
    std::size_t at = 0;
    for (std::size_t n = 0; n < shown && at < s.size(); ++n) next_code_point(s, at);
    return "'" + (at < s.size() ? s.substr(0, at) + "..." : s) + "'";
}

std::string quoted(const std::string& s) { return quoted_start(s, 30); }

std::vector<std::string> word_sequence(const std::string& s) {
    std::vector<std::string> out;
    std::string w;
    for (char c : s) {
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

std::vector<std::string> words_of(const std::string& s) {
    std::vector<std::string> out = word_sequence(s);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string stem(const std::string& w) {
    bool plural = w.size() > 3 && w.back() == 's';
    return w.substr(0, std::min<std::size_t>(plural ? w.size() - 1 : w.size(), 5));
}

// Three questions or more, and one in fifty.
bool says_little(int with_it, std::size_t questions) {
    return with_it >= 3 && static_cast<std::size_t>(with_it) * 50 >= questions;
}

bool is_number(const std::string& answer) {
    static const std::unordered_set<std::string> number_words = {
        "zero",      "one",      "two",     "three",   "four",    "five",     "six",     "seven",
        "eight",     "nine",     "ten",     "eleven",  "twelve",  "thirteen", "fourteen", "fifteen",
        "sixteen",   "seventeen", "eighteen", "nineteen", "twenty", "thirty",  "forty",   "fifty",
        "sixty",     "seventy",  "eighty",  "ninety",  "hundred", "thousand", "million", "billion", "and", "a"};
    std::vector<std::string> words = words_of(answer);
    return !words.empty() && std::all_of(words.begin(), words.end(), [](const std::string& w) {
        return std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
               number_words.count(w) > 0;
    });
}

std::string ordinal(int n) {
    int tens = n % 100, ones = n % 10;
    const char* end = tens >= 11 && tens <= 13 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
    return std::to_string(n) + end;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/text/words.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "pack/text/game_text.h"

// Brings texts into forms that can be compared. word_sequence decodes a text into lower-case
// words, and words_of and is_number build on it; stem, asks_which and question_word take one word,
// which should already be in that lower-case form, as they do not change case themselves.
// normal_form instead keeps an answer whole, with its signs, and the quoting functions prepare
// text for messages.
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
    // Steps by whole characters, so the cut does not split one. quoted_start("Mozart", 3) gives
    // 'Moz...'; a text that runs out first is quoted whole, without dots.
    for (std::size_t n = 0; n < shown && at < s.size(); ++n) next_code_point(s, at);
    return "'" + (at < s.size() ? s.substr(0, at) + "..." : s) + "'";
}

std::string quoted(const std::string& s) { return quoted_start(s, 30); }

namespace {

// A letter or digit of a word; signs past ASCII (quotes, dashes, '¿') part words.
bool in_word(long c) {
    // The test for c >= 0 comes first because next_code_point gives -1 for an invalid byte, which
    // thus parts words.
    if (c < 0x80) return c >= 0 && std::isalnum(static_cast<int>(c));
    return !(c >= 0xA0 && c <= 0xBF) && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F) &&
           !(c >= 0x3000 && c <= 0x303F);
}

// Lower case of the Latin letters, which are most of what packs are written in.
long lower(long c) {
    if (c < 0x80) return std::tolower(static_cast<int>(c));
    // Capitals from 'À' to 'Þ' stand 0x20 below their small letters; the multiplication sign 0xD7
    // lies among them and has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    // Capitals and small letters alternate here. Mostly the capital is even, so c | 1 gives the
    // small one ('Ő' 0x150 to 0x151); in the two inner ranges it is odd, so c % 2 is added ('Ń'
    // 0x143 to 0x144). Small letters come out unchanged. The three left out do not fit the pairs.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149)
        return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) ? c + (c % 2) : c | 1;
    if (c >= 0x391 && c <= 0x3A9) return c + 0x20;  // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // Cyrillic
    return c;
}

}  // namespace

std::vector<std::string> word_sequence(const std::string& s) {
    std::vector<std::string> out;
    std::string w;
    for (std::size_t at = 0; at < s.size();) {
        long c = next_code_point(s, at);
        if (in_word(c)) {
            append_utf8(w, static_cast<char32_t>(c < 0 ? 0xFFFD : lower(c)));
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    // The last word has no sign after it to close it.
    if (!w.empty()) out.push_back(w);
    return out;
}

std::vector<std::string> words_of(const std::string& s) {
    std::vector<std::string> out = word_sequence(s);
    std::sort(out.begin(), out.end());
    // unique drops only equal neighbours, so the sort must come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string stem(const std::string& w) {
    // The length keeps short words whole: "gas" keeps its 's'. "capitals" loses it and is then cut
    // to "capit", as "capital" is.
    bool plural = w.size() > 3 && w.back() == 's';
    std::string_view v(w.data(), plural ? w.size() - 1 : w.size());
    std::size_t at = 0;
    for (int n = 0; n < 5 && at < v.size(); ++n) next_code_point(v, at);
    return w.substr(0, at);
}

// Three questions or more, and one in fifty.
bool says_little(int with_it, std::size_t questions) {
    // Multiplying avoids a rounded division: of 200 questions 4 must have the word (4 * 50 = 200),
    // while up to 150 the minimum of 3 decides.
    return with_it >= 3 && static_cast<std::size_t>(with_it) * 50 >= questions;
}

bool is_number(const std::string& answer) {
    static const std::unordered_set<std::string> number_words = {
        "zero",      "one",      "two",     "three",   "four",    "five",     "six",     "seven",
        "eight",     "nine",     "ten",     "eleven",  "twelve",  "thirteen", "fourteen", "fifteen",
        "sixteen",   "seventeen", "eighteen", "nineteen", "twenty", "thirty",  "forty",   "fifty",
        "sixty",     "seventy",  "eighty",  "ninety",  "hundred", "thousand", "million", "billion", "and", "a"};
    std::vector<std::string> words = words_of(answer);
    // Each word must be all digits or in the list: "One hundred and two" passes, "Boeing 747"
    // fails on "boeing". An answer without words is no number, though all_of alone would say yes.
    return !words.empty() && std::all_of(words.begin(), words.end(), [](const std::string& w) {
        return std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
               number_words.count(w) > 0;
    });
}

std::string ordinal(int n) {
    int tens = n % 100, ones = n % 10;
    // 11 to 13 are tested first, on the last two digits: 112 gives "112th", 22 gives "22nd".
    const char* end = tens >= 11 && tens <= 13 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
    return std::to_string(n) + end;
}

bool question_word(const std::string& w) {
    static const std::unordered_set<std::string> words = {
        "who", "whom", "when", "where", "why", "how", "qui", "quoi", "quand", "o\xC3\xB9", "comment", "combien",
        "wer", "wen", "wem", "wann", "wo", "wie", "warum", "qui\xC3\xA9n", "cu\xC3\xA1ndo", "d\xC3\xB3nde",
        "c\xC3\xB3mo", "cu\xC3\xA1nto", "chi", "quando", "dove", "come", "quanto", "wie", "waar", "wanneer",
        "hoe", "kto", "kiedy", "gdzie", "jak", "ile", "vem", "n\xC3\xA4r", "var", "hur", "ki", "mikor", "hol",
        "hogyan", "h\xC3\xA1ny"};
    // The words of asks_which are asked for there, so a word added to its list counts here too.
    return asks_which(w) || words.count(w) > 0;
}

bool asks_which(const std::string& w) {
    static const std::unordered_set<std::string> words = {
        "which", "what", "whose", "quel", "quelle", "quels", "quelles", "welche", "welcher", "welches", "welchem",
        "welchen", "qu\xC3\xA9", "que", "cu\xC3\xA1l", "cual", "cu\xC3\xA1les", "quale", "quali", "qual", "quais",
        "welk", "welke", "kt\xC3\xB3ry", "kt\xC3\xB3ra", "kt\xC3\xB3re", "vilken", "vilket", "vilka", "hvilken",
        "hvilket", "hvilke", "melyik", "milyen"};
    return words.count(w) > 0;
}

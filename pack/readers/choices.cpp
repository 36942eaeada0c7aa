// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/choices.h"

#include <algorithm>
#include <cctype>

namespace {

// Recognises the numbers, letters and answer lines people type around multiple-choice questions,
// and turns such questions into the pack's form. The free functions each look at one line or one
// set of answers, and give back the input or 0 when the pattern does not fit. choice_builder::add
// strips the answers' labels, checks the counts and passes the question on to the inner builder.
// It also remembers the labels it took off, so that take can tell of them in a single warning when
// the pack is handed over.
struct label {
    char mark = 0;     // 'A', 'a' or '1' ... as written
    char style = 0;    // '.', ')', ':' or '(' for "(A)"
    std::size_t length = 0;  // with the blanks after it
};

bool blank(char c) { return c == ' ' || c == '\t'; }

// Reads a mark of one character, its closing sign and the blanks after it: "A) Paris" has length
// 3. A blank is required, so "3.5" is no label, and neither is "10. x", whose second character is
// a digit.
bool read_label(std::string_view s, label& out) {
    std::size_t at = 0;
    bool open = !s.empty() && s[0] == '(';
    if (open) ++at;
    if (at >= s.size() || !std::isalnum(static_cast<unsigned char>(s[at]))) return false;
    out.mark = s[at++];
    if (at >= s.size()) return false;
    char close = s[at++];
    if (open ? close != ')' : (close != '.' && close != ')' && close != ':')) return false;
    // "(A)" gets a style of its own, so it does not pass for the same series as "A)".
    out.style = open ? '(' : close;
    if (at >= s.size() || !blank(s[at])) return false;
    while (at < s.size() && blank(s[at])) ++at;
    out.length = at;
    return true;
}

}  // namespace

bool take_labels(std::vector<imported_text>& answers, std::string& shown) {
    if (answers.size() < 2) return false;
    std::vector<label> labels(answers.size());
    // All answers are checked before one is changed: a single misfit leaves the whole set as it
    // was.
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (!read_label(answers[i].text, labels[i]) || labels[i].style != labels[0].style) return false;
        char first = labels[0].mark;
        if (!(first == 'A' || first == 'a' || first == '1')) return false;
        // Marks have to run on from the first, as A, B, C or 1, 2, 3. Numbers end at 9, because a
        // mark is one character.
        if (labels[i].mark != first + static_cast<char>(i)) return false;
        // An answer that is nothing but its label would become empty.
        if (labels[i].length >= answers[i].text.size()) return false;
    }
    auto text_of = [](const imported_text& a, const label& l) { return a.text.substr(0, l.length); };
    shown = "'" + std::string(trimmed(text_of(answers.front(), labels.front()))) + "' to '" +
            std::string(trimmed(text_of(answers.back(), labels.back()))) + "'";
    for (std::size_t i = 0; i < answers.size(); ++i) {
        answers[i].text.erase(0, labels[i].length);
        // Moves the column to where the text now starts: 5 with "A) " taken off becomes 8. A
        // column of 0 means there is none and stays 0.
        if (answers[i].column > 0) answers[i].column += static_cast<int>(labels[i].length);
    }
    return true;
}

// Takes off a leading number, as in "12. Text", "Q3) Text" or "Question 4: Text", and returns a
// view into the same characters. When the pattern does not fit, `q` comes back whole.
std::string_view without_number(std::string_view q) {
    std::string_view s = q;
    for (std::string_view word : {"question", "q"}) {
        if (s.size() > word.size() && std::equal(word.begin(), word.end(), s.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            std::string_view rest = s.substr(word.size());
            // Blanks may stand between "question" and its number, but not after a lone "q".
            if (!rest.empty() && blank(rest[0]) && word.size() > 1) rest = trimmed(rest);
            // The word goes only when a digit follows, so "Questions of taste" keeps it.
            if (!rest.empty() && std::isdigit(static_cast<unsigned char>(rest[0]))) {
                s = rest;
                break;
            }
        }
    }
    std::size_t at = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
    // One to four digits count as a number, and something has to follow them.
    if (at == 0 || at > 4 || at >= s.size()) return q;
    if (s[at] != '.' && s[at] != ')' && s[at] != ':') return q;
    ++at;
    // Keeps "3.5 litres" whole: a sign followed directly by text is not the end of a number.
    if (at < s.size() && !blank(s[at])) return q;
    std::string_view rest = trimmed(s.substr(at));
    // A line that is only a number is kept, so the question does not become empty.
    return rest.empty() ? q : rest;
}

// Gives the letter in upper case and the text after it: "b) Paris" gives 'B' and "Paris". `text`
// is set only on success and may be empty, as for "A.".
char choice_letter(std::string_view line, std::string_view& text) {
    std::size_t at = 0;
    bool open = !line.empty() && line[0] == '(';
    if (open) ++at;
    if (at + 2 > line.size()) return 0;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(line[at])));
    if (c < 'A' || c > 'Z' || !std::isalpha(static_cast<unsigned char>(line[at]))) return 0;
    char close = line[at + 1];
    if (open ? close != ')' : (close != '.' && close != ')')) return 0;
    at += 2;
    // Without this test "A.D. 79" would be read as choice A.
    if (at < line.size() && !blank(line[at])) return 0;
    text = trimmed(line.substr(at));
    return c;
}

// "ANSWER: B" and, as people type it, "Answer - B", "Ans: B", "Correct answer: B) text", a bare "B" or "(B)":
// the letter named, or '?' for an answer line that names none; 0 for another line.
char answer_letter(std::string_view line, bool after_choices) {
    // Sixteen characters are enough for the longest word below, which has 14.
    std::string head(line.substr(0, 16));
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::string_view word : {"CORRECT ANSWER", "ANSWER", "ANS", "CORRECT"}) {
        if (head.compare(0, word.size(), word) != 0) continue;
        std::string_view rest = trimmed(line.substr(word.size()));
        // The sign is what makes it an answer line, so "Answers vary" is passed over, and "ANS"
        // does not match within "ANSWER: B".
        if (rest.empty() || (rest[0] != ':' && rest[0] != '-')) continue;
        rest = trimmed(rest.substr(1));
        if (!rest.empty() && rest[0] == '(') rest.remove_prefix(1);
        char c = rest.empty() ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        // The letter has to stand alone: "B) text" names B, while "Paris" gives '?' because
        // another letter follows the P.
        bool alone = rest.size() == 1 || (rest.size() > 1 && !std::isalnum(static_cast<unsigned char>(rest[1])));
        return c >= 'A' && c <= 'Z' && alone ? c : '?';
    }
    // A bare letter is too weak a sign anywhere but after choices.
    if (!after_choices) return 0;
    std::string_view l = line;
    // Strips "(B)" or "B." down to the letter.
    if (l.size() == 3 && l[0] == '(' && l[2] == ')') l = l.substr(1, 1);
    if (l.size() == 2 && (l[1] == '.' || l[1] == ')')) l = l.substr(0, 1);
    if (l.size() == 1 && std::isalpha(static_cast<unsigned char>(l[0])))
        return static_cast<char>(std::toupper(static_cast<unsigned char>(l[0])));
    return 0;
}

void choice_builder::add(const std::string& key, const imported_text& stage_name, choice_question q,
                         std::vector<problem>& problems) {
    std::string shown;
    if (take_labels(q.answers, shown)) {
        // Only the first labelled question gives its line and labels; later ones just raise the
        // count.
        if (labelled++ == 0) {
            first_labelled_line = q.q.line;
            labels_seen = shown;
        }
    }
    std::size_t rights = 0;
    for (bool r : q.right) rights += r;
    std::size_t wrongs = q.answers.size() - rights;
    // Five answers with one right pass, with four wrong; four answers with two right are left out
    // with a warning.
    if (rights != 1 || wrongs < 3) {
        std::string counts = std::to_string(q.answers.size()) + " choices, " + std::to_string(rights) + " right";
        problems.push_back(skipped(q.q.line, q.q.column, reason::answer_count,
                                   counts + ": the game asks one right and three or more wrong answers"));
        return;
    }
    imported_question iq;
    iq.q = q.q;
    iq.record = q.record;
    int w = 0;
    // The first three wrong answers fill the fixed places and the others go to more_wrong: six
    // answers with one right leave two there.
    for (std::size_t i = 0; i < q.answers.size(); ++i) {
        if (q.right[i])
            iq.correct = q.answers[i];
        else if (w < 3)
            iq.wrong[w++] = q.answers[i];
        else
            iq.more_wrong.push_back(q.answers[i]);
    }
    builder.add(key, stage_name, iq, problems);
}

pack choice_builder::take(std::vector<problem>& problems) {
    if (labelled > 0)
        problems.push_back({first_labelled_line, true,
                            "the answers carry their own labels (" + labels_seen + "), taken off as the game shows "
                            "answers in an order of its own: " + std::to_string(labelled) + " question" +
                                (labelled == 1 ? "" : "s")});
    // Moves the pack out of the builder, so this is the last call, after every add.
    return std::move(builder.p);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/labelled_text.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"

namespace {

// Finds multiple-choice questions in lines of text by their labelled choices and works out which
// choice is right. Each line becomes an info; consecutive labels form runs, and each run is then
// given its answer line, the paragraph above it and, if needed, an entry of the answer key. The
// steps share one scan, whose `used` flags keep a line claimed by an earlier step from being taken
// by a later one, so their order in analyse matters. The same analysis serves both to recognise a
// text and to import it, where questions with a reason against them are reported instead of added.
bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }
bool ends(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower on a negative char is undefined, and bytes of UTF-8 text can be
    // negative.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

enum class label_kind { none, upper, lower, number, box };

struct label {
    label_kind kind = label_kind::none;
    int index = -1;     // from 0: 'a', 'A', '1'
    std::string style;  // with its letter as 'x': "x)", "(x)", "x.", "x:", "[ ]"
    std::string shown;  // as written: "b)"
    bool checked = false;
};

// A label at the start of `s`, then a blank or the end: its length with the
// blanks after it, or 0.
std::size_t read_label(std::string_view s, label& out) {
    std::size_t at = 0;
    if (s.size() >= 3 && s[0] == '[' && s[2] == ']' && (s[1] == ' ' || s[1] == 'x' || s[1] == 'X')) {
        out.kind = label_kind::box;
        // All boxes get index 0, so any of them can open a run; label_runs lets boxes follow one
        // another without counting up.
        out.index = 0;
        out.checked = s[1] != ' ';
        out.style = "[ ]";
        at = 3;
    } else {
        bool open = !s.empty() && s[0] == '(';
        at = open ? 1 : 0;
        std::size_t from = at;
        if (at < s.size() && digit(s[at])) {
            while (at < s.size() && digit(s[at]) && at - from < 2) ++at;
            out.kind = label_kind::number;
            // Two digits at most are read, so "12)" gives 11 while "123)" fails at its third
            // digit. "0)" gives -1, which can neither open nor continue a run.
            out.index = std::stoi(std::string(s.substr(from, at - from))) - 1;
        } else if (at < s.size() && ascii_letter(s[at])) {
            out.kind = std::isupper(static_cast<unsigned char>(s[at])) ? label_kind::upper : label_kind::lower;
            out.index = std::tolower(static_cast<unsigned char>(s[at])) - 'a';
            ++at;
        } else {
            return 0;
        }
        if (at >= s.size()) return 0;
        char close = s[at];
        // An opening bracket must be closed by ')'; without one, '.', ')' or ':' will do. The sign
        // goes into the style, so "a)" and "b." do not join in one run.
        if (open ? close != ')' : (close != '.' && close != ')' && close != ':')) return 0;
        ++at;
        out.style = open ? "(x)" : std::string("x") + close;
    }
    // The blank keeps "e.g." and "3.5 km" from being read as labels. `out` may be partly filled
    // when 0 is returned, so callers clear it or pass a probe.
    if (at < s.size() && !blank(s[at])) return 0;
    out.shown = std::string(s.substr(0, at));
    while (at < s.size() && blank(s[at])) ++at;
    return at;
}

// The label an answer line or a key names: "B", "c)", "(C)", "2".
bool read_token(std::string_view s, label& out, std::size_t& length) {
    // Looser than read_label: the closing sign may be missing, and style and shown are not filled.
    // Its result is therefore compared by fits, not by same_kind.
    std::size_t at = 0;
    bool open = !s.empty() && s[0] == '(';
    if (open) ++at;
    std::size_t from = at;
    if (at < s.size() && digit(s[at])) {
        while (at < s.size() && digit(s[at]) && at - from < 2) ++at;
        out.kind = label_kind::number;
        out.index = std::stoi(std::string(s.substr(from, at - from))) - 1;
    } else if (at < s.size() && ascii_letter(s[at])) {
        out.kind = std::isupper(static_cast<unsigned char>(s[at])) ? label_kind::upper : label_kind::lower;
        out.index = std::tolower(static_cast<unsigned char>(s[at])) - 'a';
        ++at;
    } else {
        return false;
    }
    bool closed = false;
    if (at < s.size() && (s[at] == ')' || (!open && s[at] == '.'))) {
        closed = true;
        ++at;
    } else if (open) {
        return false;
    }
    // A word that begins with the letter is no label ("A quel ..."), nor is
    // "B and C"; what follows a label is punctuation or an explanation.
    if (at < s.size() && !closed) {
        // A letter after the blank refuses the token, but a digit does not: in "1-C 2-A" the C is
        // accepted with length 1, and key_line goes on from there to the next pair.
        if (!blank(s[at]) && s[at] != ',' && s[at] != ';') return false;
        std::size_t next = at;
        while (next < s.size() && blank(s[next])) ++next;
        if (next < s.size() && (std::isalpha(static_cast<unsigned char>(s[next])) ||
                                static_cast<unsigned char>(s[next]) >= 0x80))
            return false;
    }
    length = at;
    return true;
}

// Emphasis, inline code, a quote's '>' and a heading's '#' taken off; what the
// whole line carried goes to `marks`.
std::string plain(std::string_view l, unsigned& marks, bool& heading) {
    l = trimmed(l);
    while (!l.empty() && l.front() == '>') l = trimmed(l.substr(1));
    heading = false;
    std::size_t hashes = 0;
    while (hashes < l.size() && l[hashes] == '#') ++hashes;
    // One to six signs followed by a blank or the end make a heading, so "#tag" stays ordinary
    // text. Closing '#' signs are dropped too.
    if (hashes > 0 && hashes <= 6 && (hashes == l.size() || blank(l[hashes]))) {
        heading = true;
        l = trimmed(l.substr(hashes));
        while (!l.empty() && l.back() == '#') l.remove_suffix(1);
        l = trimmed(l);
    }
    std::string_view inner = l;
    // The list marker is passed over only to test for bold; it stays in the text. "- **a) Rome**"
    // is marked bold and comes out as "- a) Rome", whose marker info_of then reads.
    if (inner.size() > 2 && (inner[0] == '-' || inner[0] == '*' || inner[0] == '+') && blank(inner[1]))
        inner = trimmed(inner.substr(2));
    if ((starts(inner, "**") && ends(inner, "**")) || (starts(inner, "__") && ends(inner, "__"))) marks |= mark_bold;
    std::string out;
    for (std::size_t i = 0; i < l.size(); ++i) {
        // Only doubled signs are dropped. A single '*' is kept, because info_of may read it as a
        // sign beside a choice.
        if ((l[i] == '*' || l[i] == '_') && i + 1 < l.size() && l[i + 1] == l[i]) {
            ++i;
            continue;
        }
        if (l[i] == '`') continue;
        out += l[i];
    }
    std::string_view t = trimmed(out);
    // A line in italics: "*Answer: B*".
    if (t.size() > 2 && ((t.front() == '*' && t.back() == '*') || (t.front() == '_' && t.back() == '_')) &&
        !blank(t[1])) {
        // Reached only when no blank follows the first sign, so a list line such as "* one *" is
        // not taken for italics.
        marks |= mark_italic;
        t = trimmed(t.substr(1, t.size() - 2));
    }
    return std::string(t);
}

struct info {
    int number = 0, column = 0;
    std::string text;  // plain
    unsigned marks = 0;
    // Empty by default, so the placeholder at index 0 is passed over like a blank line.
    bool heading = false, empty = true;
    label lab;              // kind none: not a choice
    std::string body;       // the choice's text without its label and marks
    std::string lead;       // a list marker or sign before the label: "-", "*", "+", "✓"
    bool trailing = false;  // a sign after it: "*", "+++", "✓"
    std::string bracket;    // a trailing "(word)" or "[word]", lower case
    std::string bracket_shown;  // and as written
    std::string unbracketed;
};

const std::string_view ticks[] = {"\u2713", "\u2714", "\u2705", "\u2611"};

info info_of(const marked_line& m) {
    info in;
    in.number = m.where.number;
    in.column = m.where.column;
    in.marks = m.marks;
    in.text = plain(m.where.text, in.marks, in.heading);
    in.empty = in.text.empty() && m.label.empty();
    if (in.empty) return in;
    std::string_view t = in.text;
    std::size_t length = 0;
    if (!m.label.empty()) {
        // The label came apart from the text, as `label` of the marked line. `length` stays 0
        // here, so the whole text becomes the body; a label that cannot be read leaves the line as
        // no choice.
        std::string own = m.label + " ";
        if (read_label(own, in.lab) == 0) in.lab = {};
    } else {
        // A list marker or a sign, then the label.
        for (std::string_view sign : {"+++", "- ", "* ", "+ ", "*", "+"}) {
            if (!starts(t, sign)) continue;
            label probe;
            std::string_view rest = trimmed(t.substr(sign.size()));
            // The sign is taken off only when a label follows it: "*b) Rome" gives lead "*" and
            // goes on at "b)", while "- Rome" is left whole and ends up without a label.
            if (read_label(rest, probe)) {
                in.lead = std::string(trimmed(sign));
                t = rest;
            }
            break;
        }
        for (std::string_view tick : ticks)
            if (in.lead.empty() && starts(t, tick)) {
                label probe;
                std::string_view rest = trimmed(t.substr(tick.size()));
                if (read_label(rest, probe)) {
                    // Each kind of tick is stored as the same sign, so that marked_choices counts
                    // different ticks within one question together.
                    in.lead = "\u2713";
                    t = rest;
                }
            }
        length = read_label(t, in.lab);
        if (length == 0) in.lab = {};
    }
    if (in.lab.kind == label_kind::none) {
        in.lead.clear();
        return in;
    }
    std::string_view body = trimmed(t.substr(length));
    // Longer signs are tried before those they end with. A single plus needs a blank before it, so
    // "C+" stays a plain choice, while "Rome*" loses its star and is marked. A body that is
    // nothing but the sign is left alone.
    for (std::string_view sign : {"+++", " +", " *", "*", "(\u2713)", "\u2713", "\u2714", "\u2705"}) {
        if (ends(body, sign) && body.size() > sign.size() && !ends(body, "**")) {
            body = trimmed(body.substr(0, body.size() - sign.size()));
            in.trailing = true;
            break;
        }
    }
    in.body = std::string(body);
    in.unbracketed = in.body;
    if (!body.empty() && (body.back() == ')' || body.back() == ']')) {
        char open = body.back() == ')' ? '(' : '[';
        std::size_t at = body.rfind(open);
        // An opening bracket at the very start is refused, since taking it off would leave no
        // choice. The 40 bytes include both brackets.
        if (at != std::string_view::npos && at > 0 && body.size() - at <= 40) {
            std::string_view word = trimmed(body.substr(at + 1, body.size() - at - 2));
            // Digits rule a bracket out as a mark: "Rome (correct)" gives the word "correct" and
            // the text "Rome", but "Sputnik (1957)" keeps its year.
            bool letters = !word.empty() && std::none_of(word.begin(), word.end(), [](char c) { return digit(c); });
            if (letters) {
                in.bracket = lower(word);
                in.bracket_shown = std::string(body.substr(at));
                in.unbracketed = std::string(trimmed(body.substr(0, at)));
            }
        }
    }
    return in;
}

// "Respuesta: c)", "Réponse : B", "Answer: B (Explanation: ...)": the word
// before the colon and the label after it.
bool answer_line(std::string_view t, std::string& word, label& named) {
    std::size_t colon = t.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 40) return false;
    std::string_view w = trimmed(t.substr(0, colon));
    // The word is not compared with any list, only limited in shape: at least two bytes, so that
    // "b: Rome" is no answer line, and at most three blanks. Below, a letter is required and
    // digits are refused.
    if (w.size() < 2 || std::count(w.begin(), w.end(), ' ') > 3) return false;
    if (!std::any_of(w.begin(), w.end(), [](char c) { return ascii_letter(c) || static_cast<unsigned char>(c) >= 0x80; }))
        return false;
    if (std::any_of(w.begin(), w.end(), [](char c) { return digit(c); })) return false;
    std::size_t length = 0;
    if (!read_token(trimmed(t.substr(colon + 1)), named, length)) return false;
    word = std::string(w) + ":";
    return true;
}

// An answer key's line: "1-C 2-A 3-B", "1. c", "4) (B)".
bool key_line(std::string_view t, std::vector<std::pair<int, label>>& out) {
    // Collected apart and handed over only when the whole line reads as pairs, so a stray word
    // leaves `out` untouched. "1-C 2-A 3-B" gives 1 with index 2, 2 with index 0 and 3 with index
    // 1.
    std::vector<std::pair<int, label>> found;
    std::size_t at = 0;
    while (true) {
        while (at < t.size() && (blank(t[at]) || t[at] == ',' || t[at] == ';' || t[at] == '|')) ++at;
        if (at >= t.size()) break;
        std::size_t from = at;
        while (at < t.size() && digit(t[at]) && at - from < 4) ++at;
        if (at == from) return false;
        // Four digits at most were read, so the conversion cannot overflow.
        int n = std::stoi(std::string(t.substr(from, at - from)));
        while (at < t.size() && blank(t[at])) ++at;
        if (at < t.size() && (t[at] == '-' || t[at] == '.' || t[at] == ':' || t[at] == ')' || t[at] == '=')) ++at;
        while (at < t.size() && blank(t[at])) ++at;
        label l;
        std::size_t length = 0;
        if (!read_token(t.substr(at), l, length)) return false;
        at += length;
        found.push_back({n, l});
    }
    if (found.empty()) return false;
    out.insert(out.end(), found.begin(), found.end());
    return true;
}

// "Pregunta 3:", "PREGUNTA:", "Q 3." before a question: its words with the number as '#'.
std::string prefix_of(std::string_view t, std::size_t& length) {
    // Only the first 40 bytes are searched for the end of the marker. "Pregunta 3: ..." stops at
    // the colon at offset 10 and returns "pregunta #" with length 11; `length` is set only when a
    // marker is found.
    std::size_t end = std::min<std::size_t>(t.size(), 40);
    std::size_t colon = t.substr(0, end).find(':');
    std::string key;
    std::size_t at = 0;
    bool number = false;
    for (; at < end; ++at) {
        char c = t[at];
        if (c == ':' || ((c == '.' || c == ')') && number)) break;
        if (digit(c)) {
            // One '#' stands for the whole number, so "Pregunta 3" and "Pregunta 12" are counted
            // as the same marker.
            if (!number) key += '#';
            number = true;
            continue;
        }
        // After the number only blanks may come before the closing sign, so "In 1957 the ..." is
        // no marker.
        if (number && !blank(c)) return "";
        if (c == '.' || c == ')' || c == '?' || c == ',') return "";
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (at >= end || (colon == std::string_view::npos && !number)) return "";
    std::string_view k = trimmed(key);
    // A bare number such as "3." is refused here and left to without_number. More than two blanks
    // make it a sentence rather than a marker.
    if (k.empty() || k == "#" || std::count(k.begin(), k.end(), ' ') > 2) return "";
    length = at + 1;
    return std::string(k);
}

bool same_kind(const label& a, const label& b) { return a.kind == b.kind && a.style == b.style; }

// A label named in an answer line or key fits the choices' own.
bool fits(const label& named, const label& choice) {
    // Boxes have no letters of their own, so any label is taken by its position: "B" or "2" names
    // the second box. For other choices letters match letters whatever their case, and numbers
    // match numbers.
    if (choice.kind == label_kind::box) return true;
    bool letters = choice.kind == label_kind::upper || choice.kind == label_kind::lower;
    bool named_letter = named.kind == label_kind::upper || named.kind == label_kind::lower;
    return letters == named_letter;
}

struct run {
    std::vector<std::size_t> choices;  // line indexes
    std::size_t answer = 0;            // the answer line's index, or 0 for none
    int named = -1;                    // the choice it names
    std::string word;                  // the answer line's word
};

struct found_question {
    choice_question q;
    std::string why;  // why it is skipped, or empty
    reason why_reason = reason::damaged;
    std::string how;  // how the right answer was told
    imported_text stage;
    std::string labels;  // "'a)' to 'd)'"
};

struct analysis {
    std::vector<found_question> found;
    std::string prefix;  // the question's marker word, when one was taken off
    int runs = 0;
};

// Tells an answer key from real choices: "1) C", "2) A" have only labels or nothing as bodies.
// label_runs drops such a list, which leaves its lines free for answer_key. One body that reads
// otherwise keeps the run.
bool all_labels(const std::vector<info>& infos, const std::vector<std::size_t>& choices) {
    return std::all_of(choices.begin(), choices.end(), [&](std::size_t i) {
        label l;
        std::size_t n = 0;
        std::string_view b = infos[i].body;
        return b.empty() || (b.size() <= 3 && read_token(b, l, n) && n == b.size());
    });
}

// Marks in brackets after choices, by how many questions have one choice alone, or several, carry them.
struct bracket_counts {
    std::map<std::string, int> alone, shared;
    bool one_question = false;
};

// What a reading of the lines shares between its steps; infos[0] stands for no line.
struct scan {
    std::vector<info> infos;
    std::vector<run> runs;
    std::vector<bool> used;  // lines taken by a question, its choices or its answer
    bracket_counts brackets;
    std::string common;  // the questions' usual marker word
    bool take_prefix = false;
    std::map<int, label> key;  // the answer key, by question number
};

struct question_lines {
    std::vector<std::size_t> lines;
    int number = 0;
};

// Runs of labels in order.
std::vector<run> label_runs(const std::vector<info>& infos) {
    std::vector<run> runs;
    run current;
    // Ends the current run and keeps it only with two to eight choices. A shorter or longer one is
    // dropped whole, and its lines stay free for other uses.
    auto close = [&] {
        if (current.choices.size() >= 2 && current.choices.size() <= 8 && !all_labels(infos, current.choices))
            runs.push_back(current);
        current = {};
    };
    for (std::size_t i = 1; i < infos.size(); ++i) {
        const info& l = infos[i];
        // Blank lines between choices do not end a run; any other line without a label does.
        if (l.empty) continue;
        if (l.lab.kind == label_kind::none) {
            close();
            continue;
        }
        if (!current.choices.empty()) {
            const label& prev = infos[current.choices.back()].lab;
            // Each label must be the next of the same kind and style. After "a)", "b)", "c)" a new
            // "a)" has index 0 instead of 3, so the run is closed and another begins.
            if (same_kind(prev, l.lab) && (l.lab.kind == label_kind::box || l.lab.index == prev.index + 1)) {
                current.choices.push_back(i);
                continue;
            }
            close();
        }
        // Only a first label opens a run. A question "1. Which city?" opens one too, but the "a)"
        // below it closes that run with a single line, so it is dropped and can still be found as
        // the question.
        if (l.lab.index == 0) current.choices.push_back(i);
    }
    close();
    return runs;
}

// Answer lines: the first after a run's choices that names one of them.
void find_answer_lines(scan& sc) {
    for (std::size_t k = 0; k < sc.runs.size(); ++k) {
        run& r = sc.runs[k];
        // The search stops where the next run's choices begin, or at the last line for the final
        // run, so an answer line cannot be taken from beyond the next question.
        std::size_t end = k + 1 < sc.runs.size() ? sc.runs[k + 1].choices.front() : sc.infos.size();
        for (std::size_t j = r.choices.back() + 1; j < end; ++j) {
            const info& l = sc.infos[j];
            if (l.empty) continue;
            std::string word;
            label named;
            // fits compares only letters with numbers, not the range. "Answer: F" after four
            // choices is accepted here with index 5 and refused later by right_choices.
            if (!answer_line(l.text, word, named) || !fits(named, sc.infos[r.choices.front()].lab)) continue;
            r.answer = j;
            r.named = named.index;
            r.word = word;
            sc.used[j] = true;
            break;
        }
    }
}

// Marks in brackets that one choice of each question carries.
bracket_counts count_brackets(const scan& sc) {
    bracket_counts b;
    // With a single question nothing can repeat, so bracket_mark then accepts a word seen once.
    b.one_question = sc.runs.size() == 1;
    for (const run& r : sc.runs) {
        std::map<std::string, int> here;
        for (std::size_t i : r.choices)
            if (!sc.infos[i].bracket.empty()) ++here[sc.infos[i].bracket];
        // Each question counts once per word. "(correct)" on one choice in each of three questions
        // gives alone 3; a word on two choices of the same question adds 1 to shared.
        for (const auto& [w, n] : here) ++(n == 1 ? b.alone : b.shared)[w];
    }
    return b;
}

bool bracket_mark(const bracket_counts& b, const std::string& w) {
    auto it = b.alone.find(w);
    if (w.empty() || it == b.alone.end()) return false;
    auto twice_it = b.shared.find(w);
    int twice = twice_it != b.shared.end() ? twice_it->second : 0;
    // The word must stand alone in more questions than it is shared in, and in at least two of
    // them, so a remark such as "(Italy)" that occurs once is left in the choice.
    return it->second > twice && (it->second >= 2 || b.one_question);
}

// The question before each run: the paragraph above it. Counts the marker words they start with.
std::vector<question_lines> find_questions(scan& sc, std::map<std::string, int>& prefixes) {
    const std::vector<info>& infos = sc.infos;
    std::vector<question_lines> questions(sc.runs.size());
    for (std::size_t k = 0; k < sc.runs.size(); ++k) {
        std::size_t floor = 0;
        // The upward search may not pass the previous question's last choice or its answer line,
        // whichever comes later. For the first run the floor is the placeholder at 0.
        if (k > 0) floor = std::max(sc.runs[k - 1].choices.back(), sc.runs[k - 1].answer);
        std::size_t j = sc.runs[k].choices.front() - 1;
        while (j > floor && infos[j].empty) --j;
        std::vector<std::size_t> para;
        while (j > floor && !infos[j].empty && !sc.used[j]) para.insert(para.begin(), j--);
        // The entry stays without lines, which read_question turns into the reason for skipping
        // the question.
        if (para.empty()) continue;
        // Of lines run on from what came before, the last numbered one, else the last.
        std::size_t from = 0;
        for (std::size_t p = 0; p < para.size(); ++p) {
            std::size_t length = 0;
            std::string_view t = infos[para[p]].text;
            if (without_number(t) != t || !prefix_of(t, length).empty()) from = p;
        }
        // With j at the floor no gap separates these lines from the previous question, so the
        // upper ones may be its explanation. Unless a line below the first starts a question, only
        // the last is kept.
        if (from == 0 && para.size() > 1 && j == floor && floor > 0) from = para.size() - 1;
        para.erase(para.begin(), para.begin() + static_cast<std::ptrdiff_t>(from));
        // Only the lines kept are claimed; a heading cut off above them can still name a stage.
        for (std::size_t i : para) sc.used[i] = true;
        std::size_t length = 0;
        std::string key = prefix_of(infos[para.front()].text, length);
        if (!key.empty()) ++prefixes[key];
        questions[k].lines = para;
    }
    return questions;
}

// The marker word most questions start with is taken off them all.
void choose_prefix(scan& sc, const std::map<std::string, int>& prefixes) {
    int most = 0;
    for (const auto& [k, n] : prefixes)
        if (n > most) {
            // Strictly greater, so of markers equally frequent the first in the map's order is
            // kept.
            most = n;
            sc.common = k;
        }
    // One use is enough only when there is a single question. Among several, a phrase before a
    // colon that occurs once is part of its question and is not removed.
    sc.take_prefix = most >= 2 || (sc.runs.size() == 1 && most == 1);
}

// An answer key after the last question.
std::map<int, label> answer_key(const scan& sc) {
    std::map<int, label> key;
    // Without runs there is no last question to start after, and back() on an empty vector would
    // be undefined.
    if (sc.runs.empty()) return key;
    std::size_t after = std::max(sc.runs.back().choices.back(), sc.runs.back().answer);
    for (std::size_t j = after + 1; j < sc.infos.size(); ++j) {
        std::vector<std::pair<int, label>> pairs;
        // Lines that are not made up wholly of pairs are passed over, so a title above the key
        // does no harm. When a number comes twice, emplace keeps the first.
        if (!sc.infos[j].empty && !sc.used[j] && key_line(sc.infos[j].text, pairs))
            for (const auto& [n, l] : pairs) key.emplace(n, l);
    }
    return key;
}

// The question's text, without its marker word and number; returns the number it gave, or 0.
int read_question(const scan& sc, const run& r, const question_lines& ql, found_question& f, std::string& prefix) {
    const std::vector<info>& infos = sc.infos;
    if (ql.lines.empty()) {
        // There is no question line to point at, so the place reported is that of the first
        // choice.
        f.q.q = {"", infos[r.choices.front()].number, 0};
        f.why = "choices with no question before them";
        return 0;
    }
    int number = 0;
    std::string text;
    for (std::size_t i : ql.lines) {
        if (!text.empty()) text += ' ';
        text += infos[i].text;
    }
    std::size_t length = 0;
    std::string_view t = text;
    std::string pk = prefix_of(t, length);
    // Only the common marker is removed; another phrase ending in a colon stays in the question.
    if (sc.take_prefix && !pk.empty() && pk == sc.common) {
        // The first digit starts the conversion, which reads the whole number: "Pregunta 12:"
        // gives 12, and the 2 is then ignored because number is no longer 0.
        for (std::size_t c = 0; c < length; ++c)
            if (digit(t[c]) && number == 0) number = std::atoi(std::string(t.substr(c)).c_str());
        t = trimmed(t.substr(length));
        // The marker as the summary shows it, with one N for the digits: "Pregunta 12:" becomes
        // 'Pregunta N:'. Each question overwrites `prefix`, so the last one's spelling is told.
        std::string shown;
        for (char c : trimmed(std::string_view(text).substr(0, length)))
            if (!digit(c)) shown += c;
            else if (shown.empty() || shown.back() != 'N') shown += 'N';
        prefix = "'" + shown + "'";
    }
    std::string_view rest = without_number(t);
    // A number in front of the question counts only when the marker gave none. If both are
    // missing, 0 is returned and question_of uses the position instead.
    if (rest != t && number == 0) {
        std::size_t c = 0;
        while (c < t.size() && !digit(t[c])) ++c;
        number = std::atoi(std::string(t.substr(c)).c_str());
    }
    f.q.q = {std::string(rest), infos[ql.lines.front()].number, infos[ql.lines.front()].column};
    return number;
}

struct told_right {
    std::vector<int> marked;  // the right choices
    std::string how;
    bool brackets = false;  // told by a word in brackets, taken off the choices
};

// A mark that some choices, not all, carry: a ticked box, a sign, a word in brackets, a style.
void marked_choices(const scan& sc, const run& r, told_right& t) {
    const std::vector<info>& infos = sc.infos;
    auto one_with = [&](auto has, const std::string& said) {
        // The first kind of mark that separates the choices wins, and the later calls do nothing.
        // The calls below therefore run in order of preference, from ticked boxes down to italics.
        if (!t.marked.empty() || !t.how.empty()) return;
        std::vector<int> with;
        for (std::size_t c = 0; c < r.choices.size(); ++c)
            if (has(infos[r.choices[c]])) with.push_back(static_cast<int>(c));
        // A mark on no choice or on all of them tells nothing, as when the whole list is bold.
        // Several marked choices are accepted, so a question can have more than one right answer.
        if (with.empty() || with.size() == r.choices.size()) return;
        t.marked = with;
        t.how = said;
    };
    one_with([](const info& i) { return i.lab.checked; }, "a ticked box");
    std::map<std::string, int> leads;
    for (std::size_t i : r.choices) ++leads[infos[i].lead];
    // A sign before the label counts only when one choice alone has it: "*" before every choice is
    // a list marker. "-" is never a mark.
    one_with([&](const info& i) { return i.lead != "-" && !i.lead.empty() && leads[i.lead] == 1; },
             "a sign before the label");
    one_with([](const info& i) { return i.trailing; }, "a sign after the choice");
    one_with([&](const info& i) { return bracket_mark(sc.brackets, i.bracket); }, "a word in brackets after the choice");
    // Compares with the text passed just above, so the two must stay the same; otherwise
    // `brackets` is not set and the word stays in the choices.
    if (t.how == "a word in brackets after the choice") {
        t.brackets = true;
        t.how = "'" + infos[r.choices[static_cast<std::size_t>(t.marked.front())]].bracket_shown + "' after the choice";
    }
    for (unsigned m : {unsigned(mark_tick), unsigned(mark_highlight), unsigned(mark_bold), unsigned(mark_underline),
                       unsigned(mark_colour), unsigned(mark_italic)})
        one_with([m](const info& i) { return (i.marks & m) != 0; },
                 m == mark_tick ? "a tick" : m == mark_highlight ? "a highlight" : m == mark_bold ? "bold"
                 : m == mark_underline ? "underlining" : m == mark_colour ? "a colour" : "italics");
}

// The right one: an answer line, else a mark that one choice alone carries, else the key.
told_right right_choices(const scan& sc, const run& r, int number, found_question& f) {
    told_right t;
    // An answer line settles the matter even when it names a choice out of range: the question
    // then gets a reason, and neither marks nor key are tried. A reason set earlier is not
    // replaced.
    if (r.answer) {
        if (r.named < 0 || r.named >= static_cast<int>(r.choices.size())) {
            if (f.why.empty())
                f.why = "the answer line names a choice there is not (" + f.labels + ")";
        } else {
            t.marked.push_back(r.named);
            t.how = "answer lines '" + r.word + "'";
        }
        return t;
    }
    marked_choices(sc, r, t);
    if (!t.marked.empty()) return t;
    // Reached only without an answer line and without a mark. `number` is the question's own, or
    // its position when it gave none.
    auto it = sc.key.find(number);
    if (it != sc.key.end() && fits(it->second, sc.infos[r.choices.front()].lab)) {
        if (it->second.index >= 0 && it->second.index < static_cast<int>(r.choices.size())) {
            t.marked.push_back(it->second.index);
            t.how = "the answer key at the end";
        } else if (f.why.empty()) {
            f.why = "the answer key names a choice there is not (" + f.labels + ")";
        }
    }
    return t;
}

found_question question_of(const scan& sc, std::size_t k, const question_lines& ql, const imported_text& stage,
                           std::string& prefix) {
    const std::vector<info>& infos = sc.infos;
    const run& r = sc.runs[k];
    found_question f;
    f.stage = stage;
    const label& l0 = infos[r.choices.front()].lab;
    f.labels = "'" + infos[r.choices.front()].lab.shown + "' to '" + infos[r.choices.back()].lab.shown + "'";
    if (l0.kind == label_kind::box) f.labels = "'[ ]' and '[x]'";
    int number = read_question(sc, r, ql, f, prefix);
    // An unnumbered question is looked up in the key by its place among the runs, from 1: the
    // third run, k 2, asks for 3.
    if (number == 0) number = static_cast<int>(k) + 1;

    told_right t = right_choices(sc, r, number, f);
    for (std::size_t c = 0; c < r.choices.size(); ++c) {
        const info& i = infos[r.choices[c]];
        // The brackets come off only when they told the right answer, and only where the word is
        // such a mark; a remark on another choice stays in its text.
        std::string text = t.brackets && bracket_mark(sc.brackets, i.bracket) ? i.unbracketed : i.body;
        f.q.answers.push_back({text, i.number, i.column});
        // Kept in step with `answers`, one entry for each choice at the same index.
        f.q.right.push_back(std::find(t.marked.begin(), t.marked.end(), static_cast<int>(c)) != t.marked.end());
    }
    if (f.why.empty() && t.marked.empty()) {
        f.why = std::to_string(r.choices.size()) + " choices, none told right: no answer line after them, no mark "
                "on one, no answer key";
        f.why_reason = reason::answer_count;
    }
    f.how = t.how;
    return f;
}

analysis analyse(const std::vector<marked_line>& lines) {
    analysis a;
    scan sc;
    sc.infos.reserve(lines.size() + 1);
    // Without this entry a run could not tell "no answer line" from an answer on the first line.
    sc.infos.push_back({});  // index 0: no line, so that 0 says "none"
    for (const marked_line& m : lines) sc.infos.push_back(info_of(m));
    sc.runs = label_runs(sc.infos);
    a.runs = static_cast<int>(sc.runs.size());

    sc.used.assign(sc.infos.size(), false);
    for (const run& r : sc.runs)
        for (std::size_t i : r.choices) sc.used[i] = true;
    // Must come before find_questions, which stops at answer lines and uses them as the floor;
    // otherwise an answer line could be read as part of the next question.
    find_answer_lines(sc);
    sc.brackets = count_brackets(sc);
    std::map<std::string, int> prefixes;
    std::vector<question_lines> questions = find_questions(sc, prefixes);
    choose_prefix(sc, prefixes);
    sc.key = answer_key(sc);

    // Carried from one question to the next, so a stage lasts until another free heading replaces
    // it.
    imported_text stage;
    std::size_t line = 1;
    for (std::size_t k = 0; k < sc.runs.size(); ++k) {
        const run& r = sc.runs[k];
        std::size_t first = questions[k].lines.empty() ? r.choices.front() : questions[k].lines.front();
        // Headings that ask nothing name the stages.
        for (; line < first; ++line)
            if (sc.infos[line].heading && !sc.used[line]) stage = {sc.infos[line].text, sc.infos[line].number, 0};
        // The next search for headings starts after the choices, so each line is looked at once at
        // most.
        line = r.choices.back() + 1;
        a.found.push_back(question_of(sc, k, questions[k], stage, a.prefix));
    }
    return a;
}

}  // namespace

std::vector<marked_line> text_lines(std::string_view bytes) {
    std::vector<marked_line> out;
    std::vector<std::string_view> lines = split_lines(bytes);
    out.reserve(lines.size());
    // Lines are numbered from 1. Plain text has no separate labels or styles, so those stay empty
    // and marks come only from the text itself.
    for (std::size_t i = 0; i < lines.size(); ++i)
        out.push_back({{static_cast<int>(i) + 1, std::string(lines[i]), 0}, "", 0});
    return out;
}

labelled_count count_labelled(const std::vector<marked_line>& lines) {
    analysis a = analyse(lines);
    labelled_count c;
    c.runs = a.runs;
    // Counts the questions with no reason against them, that is, those read_labelled_lines would
    // pass to the builder.
    for (const found_question& f : a.found) c.read += f.why.empty();
    return c;
}

void read_labelled_lines(const std::vector<marked_line>& lines, std::string_view kind, const import_options& options,
                         pack& out, std::vector<problem>& problems, std::string& shape) {
    analysis a = analyse(lines);
    choice_builder b;
    b.builder.fallback_name = options.name;
    std::map<std::string, int> hows, labels;
    for (found_question& f : a.found) {
        if (!f.why.empty()) {
            problems.push_back(skipped(f.q.q.line, f.q.q.column, f.why_reason, f.why));
            continue;
        }
        ++hows[f.how];
        ++labels[f.labels];
        b.add(f.stage.text, f.stage, std::move(f.q), problems);
    }
    // Moved before the check below, so `out` is set even when no question was found.
    out = std::move(b.builder.p);
    // True only when there were no runs at all. If questions were found but all skipped, their own
    // problems are already in the list.
    if (a.found.empty()) {
        problems.push_back({0, false, "no question with labelled choices (a question line, then 'a)', 'b)' ... "
                                      "and a line naming the right one)"});
        return;
    }
    auto most = [](const std::map<std::string, int>& m) {
        std::string best;
        int n = 0;
        for (const auto& [k, c] : m)
            if (c > n) {
                n = c;
                best = k;
            }
        return best;
    };
    int told = 0;
    for (const auto& [k, n] : hows) told += n;
    // With nine of ten read this gives "labelled text: 9 of 10 questions, choices labelled 'a)' to
    // 'd)'". The first number counts questions passed to the builder, the second all runs found.
    shape = std::string(kind) + ": " + std::to_string(told) + " of " + std::to_string(a.found.size()) +
            " questions, choices labelled " + (labels.empty() ? std::string("in order") : most(labels));
    if (!a.prefix.empty()) shape += ", each question after " + a.prefix;
    if (!hows.empty()) {
        shape += ", the right one told by ";
        bool first = true;
        for (const auto& [h, n] : hows) {
            if (!first) shape += ", ";
            first = false;
            shape += h;
            // Counts are added only when the right answers were told in more than one way.
            if (hows.size() > 1) shape += " (" + std::to_string(n) + ")";
        }
    }
}

namespace {

void read_labelled_text(std::string_view bytes, const import_options& options, pack& out,
                        std::vector<problem>& problems, std::string& shape) {
    read_labelled_lines(text_lines(bytes), "labelled text", options, out, problems, shape);
}

// Most of its runs of labelled choices have a right answer told.
int looks_like_labelled_text(std::string_view bytes) {
    // Looks at the first 65536 bytes only, so a large text is judged by its beginning.
    labelled_count c = count_labelled(text_lines(bytes.substr(0, 1 << 16)));
    // Half is enough: 3 read of 6 runs gives 65, 2 of 5 gives 0. The first test keeps a text
    // without any runs, 0 of 0, from matching.
    return c.read > 0 && c.read * 2 >= c.runs ? 65 : 0;
}

}  // namespace

// A const at namespace scope is private to its source unless declared extern, so without the word
// other sources could not link to this entry.
extern const format_info labelled_text_format{"labelled", "labelled text", {}, looks_like_labelled_text,
                                              read_labelled_text};

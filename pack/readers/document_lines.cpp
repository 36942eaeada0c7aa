// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/document_lines.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

#include "pack/text/lines.h"

namespace {

// Ticks and boxes as documents write them: the box left empty counts for nothing.
const char* const ticks[] = {"\u2713", "\u2714", "\u2611", "\u2612", "\u2705", "\u2716", "\u2717", "\u2718"};
const char* const empty_boxes[] = {"\u2610", "\u25A1", "\u274F", "\u25CB"};

// Goes byte by byte, so in the C locale only A to Z change and the bytes of other UTF-8 letters
// stay as they are. The cast matters because tolower is undefined for negative values.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Matches the start of the cell, not the whole of it, so "Correct option" and "Answers" count as
// well.
bool is_answer_header(const std::string& cell) {
    static const char* const words[] = {"answer",   "correct",   "key",    "right",      "respuesta", "correcta",
                                        "solución", "antwort",   "lösung", "richtig",    "réponse",   "bonne",
                                        "risposta", "resposta",  "correct answer"};
    std::string c = lower(std::string(trimmed(cell)));
    for (const char* w : words)
        if (c.compare(0, std::char_traits<char>::length(w), w) == 0) return true;
    return false;
}

// A match at the start is enough here too, so "Question text" counts, and the short last word
// takes in longer forms of it.
bool is_question_header(const std::string& cell) {
    static const char* const words[] = {"question", "pregunta", "frage", "domanda", "pergunta", "vraag", "quest"};
    std::string c = lower(std::string(trimmed(cell)));
    for (const char* w : words)
        if (c.compare(0, std::char_traits<char>::length(w), w) == 0) return true;
    return false;
}

// A cell as one line: its lines' text joined, the marks they all carry.
document_line cell_line(const std::vector<document_line>& cell) {
    // Starts with every mark set, so that the &= below leaves only the marks all lines share; a
    // line without text still has them all set and takes none away.
    document_line out;
    for (const document_line& l : cell) {
        if (out.number == 0) out.number = l.number;
        if (!out.text.empty()) out.text += ' ';
        // The joined line has no label of its own, so each line's label goes back into the text:
        // "a)" with "Paris" and "b)" with "Rome" become "a) Paris b) Rome".
        out.text += (l.label.empty() ? "" : l.label + " ") + l.text;
        out.all_marks &= l.all_marks;
        out.any_text = out.any_text || l.any_text;
        out.ticked = out.ticked || l.ticked;
    }
    return out;
}

// Takes "12", "12." and "12)"; a lone "." is empty once its mark is cut off and gives false.
bool only_digits(std::string_view s) {
    s = trimmed(s);
    if (!s.empty() && (s.back() == '.' || s.back() == ')')) s.remove_suffix(1);
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "N." or "N)" as a line's label, or at the start of its text: N, else 0.
int question_number(const marked_line& l) {
    std::string_view t = trimmed(l.label.empty() ? std::string_view(l.where.text) : std::string_view(l.label));
    std::size_t at = 0;
    while (at < t.size() && at < 4 && t[at] >= '0' && t[at] <= '9') ++at;
    // At most four digits are read and a '.' or ')' must follow, so "12) Who" gives 12, while
    // "2024 was" and "12345." give 0.
    if (at == 0 || at >= t.size() || (t[at] != '.' && t[at] != ')')) return 0;
    return std::atoi(std::string(t.substr(0, at)).c_str());
}

// One letter, perhaps after '(', then ')' or '.': "a)", "(b" followed by ")", and "C." pass, "ab)"
// does not.
bool lettered(const marked_line& l) {
    std::string_view t = trimmed(l.label.empty() ? std::string_view(l.where.text) : std::string_view(l.label));
    std::size_t at = !t.empty() && t[0] == '(' ? 1 : 0;
    if (at >= t.size() || !std::isalpha(static_cast<unsigned char>(t[at]))) return false;
    return at + 1 < t.size() && (t[at + 1] == ')' || t[at + 1] == '.');
}

// "1. c  2. a", "1-C 2-A", "3) b": the pairs, or none when the line is not all of them.
std::vector<std::pair<int, char>> key_pairs(std::string_view t) {
    std::vector<std::pair<int, char>> out;
    std::size_t at = 0;
    // Each turn reads one pair. For "1-C 2-A" it takes 1, passes the dash, takes 'c', passes the
    // space, then takes 2 and 'a', and returns both at the end of the text.
    while (true) {
        while (at < t.size() && (std::isspace(static_cast<unsigned char>(t[at])) || t[at] == ',' || t[at] == ';')) ++at;
        if (at >= t.size()) return out;
        std::size_t from = at;
        while (at < t.size() && at - from < 4 && t[at] >= '0' && t[at] <= '9') ++at;
        // One piece that is not a pair rejects the whole line, so ordinary text with a pair in it
        // is not taken for a key.
        if (at == from) return {};
        int n = std::atoi(std::string(t.substr(from, at - from)).c_str());
        while (at < t.size() && (t[at] == ' ' || t[at] == '-' || t[at] == '.' || t[at] == ':' || t[at] == ')' || t[at] == '='))
            ++at;
        if (at < t.size() && t[at] == '(') ++at;
        if (at >= t.size() || !std::isalpha(static_cast<unsigned char>(t[at]))) return {};
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(t[at++])));
        // A second letter means a word follows the number: "1. Cat" is a numbered text, not the
        // pair 1 and 'c'.
        if (at < t.size() && std::isalpha(static_cast<unsigned char>(t[at]))) return {};
        if (at < t.size() && (t[at] == ')' || t[at] == '.')) ++at;
        out.push_back({n, letter});
    }
}

// An answer key at the end made answer lines after each question it names,
// so that the key is read as the document means it; true when there was one.
bool key_as_answer_lines(std::vector<marked_line>& lines) {
    std::map<int, char> key;
    std::size_t end = lines.size();
    // Walks up from the last line, gathering pairs until a line that is not all pairs; blank lines
    // are passed over. `end` is then the first line of the key.
    while (end > 0) {
        const marked_line& l = lines[end - 1];
        if (l.where.text.empty() && l.label.empty()) {
            --end;
            continue;
        }
        // A key typed as a numbered list has its number in the label, so "1." and "c" are put
        // together again before the test.
        auto pairs = key_pairs((l.label.empty() ? "" : l.label + " ") + l.where.text);
        if (pairs.empty()) break;
        // emplace keeps the letter met first, so of two lines that name the same question the
        // lower one in the document counts.
        for (auto [n, c] : pairs) key.emplace(n, c);
        --end;
    }
    if (key.empty()) return false;
    // A heading above it ("Answer key", "Respuestas") goes with it.
    if (end > 0 && lines[end - 1].label.empty() && lines[end - 1].where.text.size() < 30 &&
        lines[end - 1].where.text.find('?') == std::string::npos)
        --end;
    std::vector<marked_line> out;
    // Copies the lines above the key and puts the answer after each question's choices. With the
    // key "1. b", the lines "1. Who?", "a) X", "b) Y" are followed by "Answer: b".
    for (std::size_t i = 0; i < end; ++i) {
        out.push_back(lines[i]);
        int n = question_number(lines[i]);
        if (n == 0 || !key.count(n)) continue;
        std::size_t j = i + 1;
        while (j < end && lettered(lines[j])) out.push_back(lines[j++]);
        // A numbered line without lettered lines after it has no choices to answer, so it gets no
        // answer line.
        if (j == i + 1) continue;
        marked_line a;
        // The added line takes the number of the last choice, so that a problem with it points at
        // a real place in the document.
        a.where.number = lines[j - 1].where.number;
        a.where.text = std::string("Answer: ") + key[n];
        out.push_back(a);
        // The choices are copied already; the loop's own step then goes on to line j.
        i = j - 1;
    }
    lines = std::move(out);
    return true;
}

}  // namespace

void document_line::add(std::string_view run, unsigned marks) {
    std::string piece(run);
    for (const char* t : ticks)
        for (std::size_t at; (at = piece.find(t)) != std::string::npos;) {
            // The tick leaves the text but is remembered, so a ticked choice reads the same as its
            // unticked neighbours.
            piece.erase(at, std::char_traits<char>::length(t));
            ticked = true;
        }
    for (const char* t : empty_boxes)
        for (std::size_t at; (at = piece.find(t)) != std::string::npos;) piece.erase(at, std::char_traits<char>::length(t));
    // Blank runs do not touch the marks: a plain space between two bold words leaves the line
    // bold, and a bold space does not make a line count as having text.
    if (!trimmed(piece).empty()) {
        all_marks &= marks;
        any_text = true;
    }
    // Blank runs are still added, as they hold the gaps between words.
    text += piece;
}

void document_line::add_symbol(const std::string& code) {
    // Codes come in either case, "F0FC" or "f0fc". A symbol outside the list leaves the line as it
    // was.
    std::string c = lower(code);
    // Wingdings' ticks and checked boxes.
    if (c == "f0fc" || c == "f0fe" || c == "f0fd" || c == "f052" || c == "f0fb" || c == "f078" || c == "2713" ||
        c == "2714")
        ticked = true;
}

// A line with only a tick is not empty, so the tick is not lost; a line with only a label is.
bool document_line::empty() const { return trimmed(text).empty() && !ticked; }

void document_line::to(std::vector<marked_line>& lines) const {
    // The blank line put in below marks the break between questions. It is left out at the very
    // start and after another blank one, so breaks do not pile up.
    if (empty()) return;
    // A new item of a list's first level starts a question: apart from what came before.
    if (starts_item && !lines.empty() && !(lines.back().where.text.empty() && lines.back().label.empty()))
        lines.push_back({});
    lines.push_back(marked());
}

marked_line document_line::marked() const {
    marked_line m;
    m.where.number = number;
    m.where.text = std::string(trimmed(text));
    m.label = label;
    // Without text `all_marks` still has every bit set and would claim all marks, hence the 0. The
    // tick bit is cleared so that only `ticked` can set it.
    m.marks = (any_text ? all_marks : 0) & ~unsigned(mark_tick);
    if (ticked) m.marks |= mark_tick;
    return m;
}

bool carries_label(std::string_view t) {
    t = trimmed(t);
    std::size_t at = 0;
    if (at < t.size() && (t[at] == '(' || t[at] == '[')) ++at;
    std::size_t start = at;
    while (at < t.size() && at - start < 3 && std::isalnum(static_cast<unsigned char>(t[at]))) ++at;
    // Up to three letters or digits are scanned but only one or two accepted, so "a)" and "10."
    // are labels while "abc)" is a word. Something must follow them, so a bare "a" is no label.
    if (at == start || at - start > 2 || at >= t.size()) return false;
    return t[at] == '.' || t[at] == ')' || t[at] == ']' || t[at] == ':';
}

void document_table::to_lines(std::vector<marked_line>& out) const {
    std::vector<std::vector<document_line>> cells;  // a line a cell, rows of them
    std::size_t widest = 0;
    for (const auto& row : rows) {
        cells.emplace_back();
        for (const auto& cell : row) cells.back().push_back(cell_line(cell));
        // Only filled cells count towards the width, so empty layout columns do not turn a small
        // table into one with a question in each row.
        std::size_t filled = static_cast<std::size_t>(
            std::count_if(cells.back().begin(), cells.back().end(), [](const document_line& l) { return !l.empty(); }));
        widest = std::max(widest, filled);
    }
    if (widest >= 4) {
        // A question a row: perhaps its number, the question, its choices, perhaps the answer.
        std::size_t first = 0;
        int answer_column = -1;
        // Only a first row with a question heading is skipped and searched for the answer column;
        // otherwise that row is read as a question like the rest.
        if (!cells.empty() && std::any_of(cells[0].begin(), cells[0].end(),
                                          [](const document_line& l) { return is_question_header(l.text); })) {
            for (std::size_t c = 0; c < cells[0].size(); ++c)
                if (is_answer_header(cells[0][c].text)) answer_column = static_cast<int>(c);
            first = 1;
        }
        for (std::size_t r = first; r < cells.size(); ++r) {
            std::vector<document_line> row;
            for (std::size_t c = 0; c < cells[r].size(); ++c)
                if (static_cast<int>(c) != answer_column && !cells[r][c].empty()) row.push_back(cells[r][c]);
            if (row.empty()) continue;
            std::string number;
            // A number cell before others is the question's number and gets a dot if it has no
            // mark: "3" becomes the label "3.". A number alone in its row stays as the question.
            if (row.size() > 1 && only_digits(row[0].text)) {
                number = std::string(trimmed(row[0].text));
                if (number.back() != '.' && number.back() != ')') number += '.';
                row.erase(row.begin());
            }
            marked_line q = row[0].marked();
            q.label = number;
            // The blank line keeps this question apart from the choices of the row before.
            out.push_back({});
            out.push_back(q);
            for (std::size_t c = 1; c < row.size(); ++c) {
                marked_line choice = row[c].marked();
                // Choices are lettered by position, c = 1 giving "a)" and c = 2 "b)"; a cell that
                // reads "B) Rome" keeps its own label.
                if (!carries_label(choice.where.text)) choice.label = std::string(1, static_cast<char>('a' + (c - 1) % 26)) + ")";
                out.push_back(choice);
            }
            // Rows can be shorter than the header row, so the column is checked for each of them.
            if (answer_column >= 0 && static_cast<std::size_t>(answer_column) < cells[r].size() &&
                !cells[r][static_cast<std::size_t>(answer_column)].empty()) {
                marked_line a;
                a.where.number = cells[r][static_cast<std::size_t>(answer_column)].number;
                a.where.text = "Answer: " + std::string(trimmed(cells[r][static_cast<std::size_t>(answer_column)].text));
                out.push_back(a);
            }
        }
        return;
    }
    // A choice a cell: labelled in order when none carries a label of its own.
    std::vector<document_line> all;
    for (const auto& row : cells)
        for (const document_line& l : row)
            if (!l.empty()) all.push_back(l);
    bool labelled = std::any_of(all.begin(), all.end(), [](const document_line& l) { return carries_label(l.text); });
    for (std::size_t i = 0; i < all.size(); ++i) {
        marked_line m = all[i].marked();
        // Only three to six cells are taken for the choices of one question and labelled "a)" up
        // to "f)"; fewer or more go out as plain lines.
        if (!labelled && all.size() >= 3 && all.size() <= 6) m.label = std::string(1, static_cast<char>('a' + i)) + ")";
        out.push_back(m);
    }
}

void read_document_lines(const std::vector<marked_line>& lines, std::string_view kind, const import_options& options,
                         pack& out, std::vector<problem>& problems, std::string& shape) {
    // Held apart from `problems` so that the many complaints about single questions can give way
    // to one error below.
    std::vector<problem> found;
    std::vector<marked_line> read = lines;
    // Has to come before the reading, which then meets the key as answer lines under each
    // question.
    bool keyed = key_as_answer_lines(read);
    read_labelled_lines(read, kind, options, out, found, shape);
    // The answer lines were put in above and are not in the document, so the description names the
    // key instead; 22 is the length of the text replaced.
    if (keyed)
        if (std::size_t at = shape.find("answer lines 'Answer:'"); at != std::string::npos)
            shape.replace(at, 22, "the answer key at the end");
    bool any = false, untold = false;
    for (const auto& s : out.stages) any = any || !s.blocks.empty();
    for (const problem& p : found) untold = untold || p.why == reason::answer_count;
    // Nothing was read and at least one question failed on its count of right answers: one error
    // for the document replaces the others, and only the warnings are kept beside it.
    if (!any && untold) {
        problems.push_back({0, false, std::string(kind) + " with questions and choices, but nothing that tells the right "
                                                         "choice: set it in bold (or underline, highlight it) in every "
                                                         "question, or add an answer key at the end (\"1. c  2. a\")"});
        for (problem& p : found)
            if (p.warning) problems.push_back(std::move(p));
        return;
    }
    problems.insert(problems.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
}

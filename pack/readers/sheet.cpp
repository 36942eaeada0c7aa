// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/sheet.h"

#include <algorithm>
#include <cctype>

#include "pack/readers/choices.h"
#include "pack/readers/import.h"
#include "pack/readers/infer.h"

namespace {

// Turns rows of text fields into a pack of multiple choice questions. The header search matches a
// row's cells to known column names through a normalised key, and the positions it finds steer the
// reading of the rows below. When no header is complete, or a column map is given, the rows go to
// read_tree as keyed records instead, and the header path is the fallback if that infers nothing.
// Messages of the header search are held apart until this choice is made. Questions of the header
// path gather in one choice_builder, which is taken at the end.
constexpr int most_options = 6, most_wrong = 5;

// A record without fields counts as blank too, since all_of holds for an empty range. So a record
// that is not blank has at least one field, which the callers of front() rely on.
bool blank(const std::vector<csv_field>& record) {
    return std::all_of(record.begin(), record.end(), [](const csv_field& f) { return trimmed(f.text).empty(); });
}

// A column's name as sheets write it: case, blanks, '_' and '-' aside, and
// what templates add to it: "(Optional)", " - max 95 characters".
std::string key_of(std::string_view s) {
    s = trimmed(s);
    // The cuts apply in turn, each to what the one before left. "Question - max 120 characters"
    // becomes "Question". A separator at the very start cuts nothing, as that would leave no name.
    for (std::string_view cut : {" - ", " \xe2\x80\x93 ", " \xe2\x80\x94 ", ":"})
        if (std::size_t at = s.find(cut); at != std::string_view::npos && at > 0) s = s.substr(0, at);
    std::string out;
    // Text inside brackets is dropped, so "Correct answer(s)" gives "correctanswer". A closing
    // bracket without an opening one is ignored, while an opening one never closed drops the rest
    // of the name.
    int depth = 0;
    for (char c : s) {
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if (depth == 0 && (std::isalnum(static_cast<unsigned char>(c)) || c == '#'))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// These index header::where, so the order and the gaps matter: six options from 2, five wrong
// answers from 8, then stage_c at 13, type_c at 14 and the array's size 15. Raising most_options
// or most_wrong moves the later ones along.
enum column : int {
    question,
    correct,
    option_1,
    wrong_1 = option_1 + most_options,
    stage_c = wrong_1 + most_wrong,
    type_c,
    columns,
};

struct column_name {
    std::string shown;  // as the messages suggest it
    int c;
    // Worked out from `shown`, which must stay declared before it: members are initialised in
    // order of declaration.
    std::string key = key_of(shown);
};

std::vector<column_name> make_names() {
    std::vector<column_name> out = {
        {"question", question},      {"prompt", question},        {"question text", question},
        {"correct", correct},        {"answer", correct},         {"correct answer", correct},
        {"right", correct},          {"right answer", correct},   {"correct option", correct},
        {"stage", stage_c},          {"category", stage_c},       {"level", stage_c},
        {"difficulty", stage_c},     {"topic", stage_c},          {"type", type_c},
        {"question type", type_c},
    };
    for (int n = 0; n < most_options; ++n) {
        std::string letter(1, static_cast<char>('a' + n)), number = std::to_string(n + 1);
        // A letter alone names an option, but a number alone does not. "option a", "Option_A" and
        // "option-a" share the key "optiona", so one entry covers them.
        out.push_back({letter, option_1 + n});
        for (std::string stem : {"option ", "answer ", "choice "}) {
            out.push_back({stem + letter, option_1 + n});
            out.push_back({stem + number, option_1 + n});
        }
    }
    // Stems with and without a blank at the end come out alike, as the key drops blanks: "wrong1"
    // and "Wrong 1" match the same entry.
    for (int n = 0; n < most_wrong; ++n)
        for (std::string stem : {"wrong", "incorrect", "wrong answer ", "incorrect answer "})
            out.push_back({stem + std::to_string(n + 1), wrong_1 + n});
    return out;
}

const std::vector<column_name>& names() {
    // Built at the first call and kept, since each header cell looked up walks this list.
    static const std::vector<column_name> list = make_names();
    return list;
}

// Expects a key already made by key_of, not the cell's raw text. Gives -1 for a key no name has,
// an empty one included.
int column_of(const std::string& k) {
    for (const column_name& n : names())
        if (n.key == k) return n.c;
    return -1;
}

// The edit distance: how many characters must be added, removed or replaced to turn `a` into `b`.
// One row of the usual table is enough, as after step i row[j] is the distance from the first i
// characters of `a` to the first j of `b`.
std::size_t distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value at j - 1, which row[j - 1] has already lost when row[j]
        // is worked out.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The name a rejected cell was most likely meant to be, or "".
std::string nearest_name(const std::string& k) {
    std::string best;
    // With so few letters a single edit reaches unrelated names, so no guess is made.
    if (k.size() < 4) return best;
    // The comparison below is strict, so a quarter of the length in edits is allowed: one for 4 to
    // 7 characters, two for 8 to 11. "qestion" is one edit from "question" and gets it. Among
    // equally near names the first in the list stays.
    std::size_t best_distance = k.size() / 4 + 1;
    for (const column_name& n : names()) {
        std::size_t d = distance(k, n.key);
        if (d < best_distance) {
            best = n.shown;
            best_distance = d;
        }
    }
    return best;
}


struct header {
    // The index of the cell that gives each column, or -1 when the header lacks it.
    int where[columns];
    std::vector<std::size_t> rejected;  // cells that name nothing read
    std::size_t size = 0;
    int line = 0;
    int options = 0, wrongs = 0;
    // Decides what the `correct` column means. With option columns alone it holds a key to them;
    // once there is any wrong answer column it holds the right answer's own text, and option
    // columns are not read.
    bool read_options() const { return options >= 2 && wrongs == 0; }
    bool complete() const { return where[question] >= 0 && where[correct] >= 0 && (options >= 2 || wrongs >= 1); }
};

header read_header(const std::vector<csv_field>& row) {
    header h;
    // `where` has no initialiser, and 0 is a real position, so -1 must be set before the loop
    // tests for a column already taken.
    std::fill(std::begin(h.where), std::end(h.where), -1);
    h.size = row.size();
    h.line = row.empty() ? 0 : row.front().line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        std::string k = key_of(row[i].text);
        // An empty header cell is neither a column nor a rejected one, yet it counts in `size`, so
        // rows must still have a field for it.
        if (trimmed(row[i].text).empty()) continue;
        int c = column_of(k);
        // The first cell of a meaning wins. "stage" followed by "topic" both name stage_c, so the
        // second is listed as rejected.
        if (c < 0 || h.where[c] >= 0) {
            h.rejected.push_back(i);
            continue;
        }
        h.where[c] = static_cast<int>(i);
    }
    for (int n = 0; n < most_options; ++n) h.options += h.where[option_1 + n] >= 0;
    for (int n = 0; n < most_wrong; ++n) h.wrongs += h.where[wrong_1 + n] >= 0;
    return h;
}

// A header cell as the author wrote it, and the name it was likely meant to be
// when the header has no such column yet.
std::string quoted(const csv_field& f, const header& h) {
    // The suggestion is made only when that column is still missing; otherwise renaming the cell
    // would just make a duplicate. A non-empty `near` comes from the list of names, so column_of
    // finds it and the index is not -1.
    std::string near = nearest_name(key_of(f.text));
    std::string out = "'" + std::string(trimmed(f.text)) + "'";
    if (!near.empty() && h.where[column_of(key_of(near))] < 0) out += " ('" + near + "' would be read)";
    return out;
}

const char* const layouts =
    "a header names the columns question, correct, wrong1, wrong2 and wrong3, or question, options (a to d, "
    "option_a, answer 1 ...) and answer, and perhaps a stage or category";

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Question types a sheet names that have no right answer among choices.
bool other_type(const std::string& type) {
    // Words are looked for anywhere in the type, so "True/False" and "Short answer" both match,
    // while "Multiple choice" does not.
    std::string t = lower(type);
    for (const char* word : {"open", "fill", "poll", "essay", "short", "draw", "slider", "puzzle", "type answer",
                             "word cloud", "true", "match", "order"})
        if (t.find(word) != std::string::npos) return true;
    return false;
}

}  // namespace

bool is_header_row(const std::vector<csv_field>& row) { return read_header(row).complete(); }

namespace {

using rows = std::vector<std::vector<csv_field>>;

// The header row at or below `r`, under at most `title_rows` title rows: its
// index, or records.size() with the error told when there is none.
std::size_t find_header(const rows& records, std::size_t r, header& h, std::vector<problem>& problems) {
    // `r` must be a valid index. If row r is already complete the loop does not run and `at` stays
    // there; otherwise the loop reads it again, which counts it as the first of the rows looked
    // at.
    std::size_t at = r, looked = 0;
    h = read_header(records[r]);
    header best = h;
    std::size_t best_at = r;
    for (; at < records.size() && looked < header_search_rows && !h.complete(); ++at) {
        if (blank(records[at])) continue;
        ++looked;
        // Overwrites `h` on each row, so after a failed search it describes the last row looked
        // at, not the best one. Callers must test the returned index before using it.
        h = read_header(records[at]);
        // The row an author meant for the header: the first with a question column, else the first.
        if (h.where[question] >= 0 && best.where[question] < 0) {
            best = h;
            best_at = at;
        }
        // Leaves before the loop's increment, so `at` still points at the header itself.
        if (h.complete()) break;
    }
    if (h.complete()) return at;
    const header& shown = best;
    const std::vector<csv_field>& row = records[best_at];
    // Names just the first thing missing, in the order question, correct, then the other answers.
    std::string missing = shown.where[question] < 0  ? "no question column"
                          : shown.where[correct] < 0 ? "no column 'correct' (or answer, correct answer)"
                                                     : "no wrong answers and no options";
    std::string cells;
    for (std::size_t i : shown.rejected) cells += (cells.empty() ? "" : ", ") + quoted(row[i], shown);
    problems.push_back({shown.line, false,
                        "the header names " + missing + (cells.empty() ? "" : "; not read: " + cells) + "; " +
                            layouts});
    return records.size();
}

// The warnings of a header found at `at`, the first row with text being `first`.
void tell_header(const rows& records, std::size_t first, std::size_t at, const header& h,
                 std::vector<problem>& problems) {
    if (at > first)
        problems.push_back({h.line, true,
                            "the header is this row, below " + std::to_string(at - first) + " title row" +
                                (at - first == 1 ? "" : "s") + " (from '" +
                                std::string(trimmed(records[first].front().text)) + "'): read from here"});
    if (!h.rejected.empty()) {
        std::string cells;
        // The rejected positions belong to the row at `at`, so `h` must have been read from that
        // same row.
        for (std::size_t i : h.rejected) cells += (cells.empty() ? "" : ", ") + quoted(records[at][i], h);
        problems.push_back({h.line, true,
                            std::string(h.rejected.size() > 1 ? "columns " : "column ") + cells +
                                " not read: ignored"});
    }
}

// Marks the options `key` names: the text of one, or letters or numbers from 1
// (several of them apart by , ; | & or a space). `option_of` is the column of
// each answer. False when it names no option.
bool mark_answer(choice_question& q, const std::vector<int>& option_of, const std::string& key) {
    // The option texts are tried before letters and numbers. With the options 3, 4, 5 and 6, the
    // key "4" marks the one that reads 4, not the fourth. Options with equal text are all marked.
    bool whole = false;
    for (std::size_t i = 0; i < q.answers.size(); ++i)
        if (!key.empty() && lower(trimmed(q.answers[i].text)) == lower(key)) {
            q.right[i] = true;
            whole = true;
        }
    if (whole) return true;
    std::vector<std::string> keys;
    std::string part;
    // The comma added at the end closes the last part. In "A, C" the empty part between comma and
    // blank is dropped, leaving "A" and "C".
    for (char c : key + ",") {
        if (c == ',' || c == ';' || c == '|' || c == ' ' || c == '&') {
            if (!part.empty()) keys.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    for (const std::string& k : keys) {
        int o = -1;
        char c = static_cast<char>(std::toupper(static_cast<unsigned char>(k[0])));
        if (k.size() == 1 && c >= 'A' && c < 'A' + most_options)
            o = c - 'A';
        else if (k.size() == 1 && c >= '1' && c < '1' + most_options)
            o = c - '1';
        // Letters count the sheet's option columns, not the answers kept. If option b is empty in
        // a row, option_of is {0, 2}, so the key "C" gives o = 2 and marks answer 1. A key to an
        // empty option fails.
        auto it = std::find(option_of.begin(), option_of.end(), o);
        // Answers marked by earlier keys stay marked on this return, so the caller has to drop the
        // question.
        if (o < 0 || it == option_of.end()) return false;
        q.right[static_cast<std::size_t>(it - option_of.begin())] = true;
    }
    return !keys.empty();
}

// Adds the question of one row under header `h`, or tells why it is skipped.
void read_row(const std::vector<csv_field>& record, const header& h, choice_builder& b,
              std::vector<problem>& problems) {
    std::size_t used = record.size();
    // Spreadsheets like to add empty columns at the end.
    while (used > h.size && trimmed(record[used - 1].text).empty()) --used;
    int line = record.front().line;
    // A short row is refused as well as a long one: with a field missing, the later cells could
    // stand under the wrong names.
    if (used != h.size) {
        problems.push_back(skipped(line, 0, reason::damaged,
                                   "row of " + std::to_string(used) + " fields; the header has " +
                                       std::to_string(h.size)));
        return;
    }
    // Call this only for a column the header has. The index is then within the record, as its used
    // length equals the header's.
    auto field = [&](int c) {
        const csv_field& f = record[static_cast<std::size_t>(h.where[c])];
        return imported_text{f.text, f.line, f.column};
    };
    if (h.where[type_c] >= 0 && other_type(field(type_c).text)) {
        problems.push_back(skipped(line, 0, reason::question_type,
                                   "a question of the type '" + std::string(trimmed(field(type_c).text)) +
                                       "': the game asks multiple choice"));
        return;
    }
    choice_question q;
    q.q = field(question);
    if (!h.read_options()) {
        // The right answer goes first and the wrong ones follow in column order. Empty wrong cells
        // are passed over, so a row may have fewer than the header names.
        q.answers.push_back(field(correct));
        q.right.push_back(true);
        for (int w = 0; w < most_wrong; ++w)
            if (h.where[wrong_1 + w] >= 0 && !trimmed(field(wrong_1 + w).text).empty()) {
                q.answers.push_back(field(wrong_1 + w));
                q.right.push_back(false);
            }
    } else {
        std::vector<int> option_of;
        for (int o = 0; o < most_options; ++o)
            if (h.where[option_1 + o] >= 0 && !trimmed(field(option_1 + o).text).empty()) {
                q.answers.push_back(field(option_1 + o));
                q.right.push_back(false);
                // Grows in step with q.answers, so that a position in one is a position in the
                // other, as mark_answer needs.
                option_of.push_back(o);
            }
        std::string key(trimmed(field(correct).text));
        if (!mark_answer(q, option_of, key)) {
            // With four option columns this is 'D'.
            char last = static_cast<char>('A' + std::max(h.options, 1) - 1);
            problems.push_back(skipped(field(correct).line, 0, reason::damaged,
                                       "the answer '" + key + "' is no letter A to " + std::string(1, last) +
                                           ", no number 1 to " + std::to_string(h.options) +
                                           " and none of the options"));
            return;
        }
    }
    imported_text stage_name = h.where[stage_c] >= 0 ? field(stage_c) : imported_text{"", line, 0};
    b.add(std::string(trimmed(stage_name.text)), stage_name, q, problems);
}

}  // namespace

namespace {

// The rows below `head` as records keyed by its cells, for the inference.
json::value as_records(const rows& records, std::size_t head) {
    json::value list;
    list.kind = json::value::array;
    list.line = records[head].empty() ? 0 : records[head].front().line;
    const std::vector<csv_field>& keys = records[head];
    for (std::size_t r = head + 1; r < records.size(); ++r) {
        if (blank(records[r])) continue;
        json::value row;
        row.kind = json::value::object;
        row.line = records[r].front().line;
        row.column = 1;
        // Stops at the shorter of the two rows: fields beyond the header have no key, and missing
        // ones simply give no member.
        for (std::size_t i = 0; i < keys.size() && i < records[r].size(); ++i) {
            std::string k(trimmed(keys[i].text));
            if (k.empty()) continue;
            json::value cell;
            cell.kind = json::value::string;
            cell.s = std::string(trimmed(records[r][i].text));
            cell.line = records[r][i].line;
            cell.column = records[r][i].column;
            // Two header cells with the same text give two members of that key; neither replaces
            // the other.
            row.members.push_back({k, std::move(cell)});
        }
        list.items.push_back(std::move(row));
    }
    return list;
}

}  // namespace

pack import_rows(const rows& records, const std::string& name, std::vector<problem>& problems,
                 const import_options* options, std::string* shape) {
    choice_builder b;
    b.builder.fallback_name = name;
    std::size_t first = 0;
    while (first < records.size() && blank(records[first])) ++first;
    if (first == records.size()) {
        problems.push_back({1, false, std::string("no header row: ") + layouts});
        return b.take(problems);
    }
    header h;
    // Kept apart from `problems`, so that a sheet the inference can read does not also report that
    // its header failed.
    std::vector<problem> header_problems;
    std::size_t at = find_header(records, first, h, header_problems);
    // A header in other words, or one --map names: the roles its columns' cells play.
    bool mapped = options && !options->map.empty();
    if ((at == records.size() || mapped) && records.size() > first + 1) {
        // A copy, as the caller's options are const and the name has to be set.
        import_options o = options ? *options : import_options{};
        o.name = name;
        pack p;
        std::vector<problem> found;
        std::string said;
        // The first row that is not blank serves as the keys here, even if the search found a
        // header further down.
        read_tree(as_records(records, first), "CSV", o, p, found, said);
        // An empty `said` means no shape was inferred; `p` and `found` are then dropped and the
        // header's own errors are told. With a map the result stands either way, as the caller
        // asked for those roles.
        if (!said.empty() || mapped) {
            problems.insert(problems.end(), found.begin(), found.end());
            if (shape) *shape = said;
            return p;
        }
    }
    problems.insert(problems.end(), header_problems.begin(), header_problems.end());
    // The index past the end means no header was found, and `h` must not be used beyond this
    // point.
    if (at == records.size()) return b.take(problems);
    tell_header(records, first, at, h, problems);
    for (std::size_t r = at + 1; r < records.size(); ++r)
        if (!blank(records[r])) read_row(records[r], h, b, problems);
    return b.take(problems);
}

/*
 * Reads question tables from CSV text and writes a pack back as CSV. On import the separator is
 * guessed from the first line with content, the text is split into records whose fields remember
 * their line and column, and the header decides which field plays which part. Each later row then
 * becomes a question for the pack builder or a reported skip. Export writes a fixed header that
 * the import side recognises.
 */
#include "tools/pack/csv.h"

#include <algorithm>
#include <cctype>

#include "tools/pack/import.h"

// Damaged quoting is reported as a notice and the text is kept as far as it can be read, so a
// caller gets records even from a broken file. The byte order mark is removed first, or it would
// become part of the first column's name.
std::vector<std::vector<csv_field>> read_csv(std::string_view bytes, std::vector<problem>& problems, char separator) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::vector<csv_field>> records;
    std::vector<csv_field> record;
    int line = 1;
    std::size_t line_start = 0;
    std::size_t at = 0;
    auto line_end = [&](std::size_t i) { return bytes[i] == '\n' || bytes[i] == '\r'; };
    // Takes the line end at `at`: LF, CR LF or a lone CR.
    auto take_line_end = [&] {
        // CR LF is stepped over as one end, so it counts one line. Afterwards line_start equals
        // at, which makes the next field's column 1.
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        ++at;
        ++line;
        line_start = at;
    };
    while (at < bytes.size()) {
        csv_field f;
        // Taken before the field is read, because a quoted field can run over several lines and
        // should be reported where it begins.
        f.line = line;
        f.column = static_cast<int>(at - line_start) + 1;
        // A quote opens a quoted field only as its very first byte; after a space or other text it
        // is an ordinary character.
        if (bytes[at] == '"') {
            ++at;
            bool closed = false;
            while (at < bytes.size()) {
                char c = bytes[at];
                if (c == '"') {
                    // A doubled quote stands for one: "a ""b""" reads as a "b". This must be
                    // tested before the quote is taken as the closing one.
                    if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
                        f.text += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    closed = true;
                    break;
                }
                if (line_end(at)) {
                    // The line end stays in the text byte for byte, but goes through take_line_end
                    // so that later fields still get the right line number.
                    std::size_t from = at;
                    take_line_end();
                    f.text.append(bytes.substr(from, at - from));
                    continue;
                }
                f.text += c;
                ++at;
            }
            // All text up to the end of the file has gone into this field. The record is still
            // returned, with the notice at the line where the quote opened.
            if (!closed) {
                problems.push_back({f.line, true, "quoted field not closed before the end of the file"});
                record.push_back(f);
                records.push_back(record);
                return records;
            }
            if (at < bytes.size() && bytes[at] != separator && !line_end(at)) {
                problems.push_back(
                    {line, true,
                     "text after the closing quote of a field: a quote inside a quoted field is written twice"});
                while (at < bytes.size() && bytes[at] != separator && !line_end(at)) f.text += bytes[at++];
            }
        } else {
            while (at < bytes.size() && bytes[at] != separator && !line_end(at)) f.text += bytes[at++];
        }
        record.push_back(f);
        // A last line without a line end leaves here, and its record is added after the loop.
        if (at >= bytes.size()) break;
        if (bytes[at] == separator) {
            ++at;
            // A comma at the very end still leaves an empty last field.
            if (at >= bytes.size()) record.push_back({"", line});
            continue;
        }
        // An empty line also comes this way and gives a record of one empty field, which
        // import_csv passes over as blank.
        take_line_end();
        records.push_back(std::move(record));
        // A moved-from vector is in an unspecified state, so it is emptied before use.
        record.clear();
    }
    if (!record.empty()) records.push_back(std::move(record));
    return records;
}

// Counts the three separators outside quotes, so question;correct;"a,b" has two semicolons and no
// comma. On a tie the earlier in the list wins, and a line with none gives the comma.
char sniff_separator(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // The first line that holds anything, quotes aside.
    int counts[3] = {};
    const char seps[3] = {',', ';', '\t'};
    bool quoted = false, any = false;
    for (char c : bytes) {
        // A doubled quote flips this twice and leaves it as it was.
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') {
            if (any) break;
            continue;
        }
        // Separators count as content too, so a line of only commas ends the search, while lines
        // of only spaces are passed over.
        any = any || c != ' ';
        for (int i = 0; i < 3; ++i) counts[i] += c == seps[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best]) best = i;
    return seps[best];
}

namespace {

// A record without fields is blank too, as all_of is true for an empty range.
bool blank(const std::vector<csv_field>& record) {
    return std::all_of(record.begin(), record.end(), [](const csv_field& f) { return trimmed(f.text).empty(); });
}

// A column's name as sheets write it: case, spaces, '_' and '-' aside.
std::string key_of(std::string_view s) {
    // "Option_A", "option a" and "OPTION-A" all become "optiona", the form column_of compares
    // with.
    std::string out;
    for (char c : trimmed(s))
        if (c != ' ' && c != '_' && c != '-') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// What each column of the header is.
enum column : int {
    // The values index the where table of import_csv. The four options and the three wrong answers
    // must each stay consecutive, since the code adds 0 to 3 or 0 to 2 to the first; columns must
    // stay last, as it is the size of the table.
    question, correct,
    option_1, option_2, option_3, option_4,
    wrong_1, wrong_2, wrong_3,
    stage_c, columns
};

// Takes a name already reduced by key_of and returns -1 for one it does not know. A bare "answer"
// is the right answer, while "answer1" and "answera" are options. Without a stem only the letters
// a to d count, so a column named "1" is unknown.
int column_of(const std::string& k) {
    if (k == "question" || k == "prompt" || k == "questiontext") return question;
    if (k == "correct" || k == "answer" || k == "correctanswer" || k == "right" || k == "rightanswer") return correct;
    for (const char* stem : {"", "option", "answer", "choice"})
        for (int n = 0; n < 4; ++n) {
            std::string s = stem;
            if (k == s + static_cast<char>('a' + n) || (!s.empty() && k == s + static_cast<char>('1' + n)))
                return option_1 + n;
        }
    for (const char* stem : {"wrong", "incorrect", "wronganswer", "incorrectanswer"})
        for (int n = 0; n < 3; ++n)
            if (k == std::string(stem) + static_cast<char>('1' + n)) return wrong_1 + n;
    if (k == "stage" || k == "category" || k == "level" || k == "difficulty") return stage_c;
    return -1;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

pack import_csv(std::string_view bytes, const std::string& name, std::vector<problem>& problems) {
    std::vector<std::vector<csv_field>> records = read_csv(bytes, problems, sniff_separator(bytes));
    pack_builder b;
    b.fallback_name = name;
    std::size_t r = 0;
    while (r < records.size() && blank(records[r])) ++r;
    const char* layouts =
        "it names the columns question, correct, wrong1, wrong2 and wrong3, or question, four options (a to d, "
        "option_a to option_d, answer1 to answer4 ...) and answer, and perhaps a stage or category";
    if (r == records.size()) {
        problems.push_back({1, false, std::string("no header row: ") + layouts});
        return b.p;
    }
    const std::vector<csv_field>& header = records[r++];
    // For each part, the index of its field in a record, or -1 if the header does not name it.
    int where[columns];
    std::fill(std::begin(where), std::end(where), -1);
    std::string ignored;
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string k = key_of(header[i].text);
        if (k.empty()) continue;
        int c = column_of(k);
        // The first column to claim a part keeps it, and a repeat is listed as ignored. c < 0 is
        // tested first because it would index before the table.
        if (c < 0 || where[c] >= 0) {
            ignored += (ignored.empty() ? "'" : ", '") + std::string(trimmed(header[i].text)) + "'";
            continue;
        }
        where[c] = static_cast<int>(i);
    }
    // Each set counts only when complete. If both are, the wrong columns win, because the row loop
    // tests with_wrong first.
    bool with_wrong = where[wrong_1] >= 0 && where[wrong_2] >= 0 && where[wrong_3] >= 0;
    bool with_options = where[option_1] >= 0 && where[option_2] >= 0 && where[option_3] >= 0 && where[option_4] >= 0;
    if (where[question] < 0 || where[correct] < 0 || (!with_wrong && !with_options)) {
        std::string missing = where[question] < 0  ? "no question column"
                              : where[correct] < 0 ? "no column 'correct' (or answer)"
                                                   : "no wrong answers or four options";
        problems.push_back({header.front().line, false, "the header names " + missing + ": " + layouts});
        return b.p;
    }
    if (with_wrong && with_options) with_options = false;
    if (!ignored.empty())
        problems.push_back({header.front().line, true,
                            "column" + std::string(ignored.find(',') != std::string::npos ? "s " : " ") + ignored +
                                " not read: ignored"});

    for (; r < records.size(); ++r) {
        const std::vector<csv_field>& record = records[r];
        if (blank(record)) continue;
        // With a header of 6, a row of 8 whose last two fields are blank counts as 6 and is read,
        // while a row of 5 is skipped. Past this test each index in where lies within the record.
        std::size_t used = record.size();
        // Spreadsheets like to add empty columns at the end.
        while (used > header.size() && trimmed(record[used - 1].text).empty()) --used;
        int line = record.front().line;
        if (used != header.size()) {
            problems.push_back(skipped(line, 0, reason::damaged,
                                       "row of " + std::to_string(used) + " fields; the header has " +
                                           std::to_string(header.size())));
            continue;
        }
        // Only for columns the header names: where[c] must not be -1. Text keeps its own line and
        // column, so later problems point into the file.
        auto field = [&](int c) {
            const csv_field& f = record[static_cast<std::size_t>(where[c])];
            return imported_text{f.text, f.line, f.column};
        };
        imported_question q;
        q.q = field(question);
        if (with_wrong) {
            q.correct = field(correct);
            for (int w = 0; w < 3; ++w) q.wrong[w] = field(wrong_1 + w);
        } else {
            // The answer as a letter, a number from 1 or the text of an option.
            std::string key(trimmed(field(correct).text));
            // A single letter A to D or digit 1 to 4 is read as a position before any option text
            // is compared: "2" means the second option even if another option reads "2". A key
            // such as "5" falls through to the texts, where case and outer blanks do not matter.
            // An empty key matches nothing and the row is skipped.
            int right = -1;
            if (key.size() == 1 && std::toupper(static_cast<unsigned char>(key[0])) >= 'A' &&
                std::toupper(static_cast<unsigned char>(key[0])) <= 'D')
                right = std::toupper(static_cast<unsigned char>(key[0])) - 'A';
            else if (key.size() == 1 && key[0] >= '1' && key[0] <= '4')
                right = key[0] - '1';
            else
                for (int o = 0; o < 4; ++o)
                    if (lower(trimmed(field(option_1 + o).text)) == lower(key) && !key.empty()) right = o;
            if (right < 0) {
                problems.push_back(skipped(field(correct).line, 0, reason::damaged,
                                           "the answer '" + key +
                                               "' is no letter A to D, no number 1 to 4 and none of the options"));
                continue;
            }
            q.correct = field(option_1 + right);
            // The other three keep their column order: if the second option is right, wrong holds
            // the first, third and fourth.
            for (int o = 0, w = 0; o < 4; ++o)
                if (o != right) q.wrong[w++] = field(option_1 + o);
        }
        // Without a stage column the name is empty, placed at the row's first line.
        imported_text stage_name = where[stage_c] >= 0 ? field(stage_c) : imported_text{"", line, 0};
        b.add(std::string(trimmed(stage_name.text)), stage_name, q, problems);
    }
    return b.p;
}

namespace {

void add_field(std::string& out, const std::string& text) {
    // Blanks at either end also call for quotes, as some readers strip them from plain fields.
    // Semicolons and tabs need none, because the separator written is the comma.
    bool quote = text.find_first_of(",\"\r\n") != std::string::npos || text != trimmed(text);
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        // Each quote is doubled, the form read_csv undoes: say "hi" is written as "say ""hi""".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string export_csv(const pack& p) {
    // These names are ones column_of knows, and with five commas and no other separator the line
    // makes sniff_separator choose the comma, so an export can be imported again.
    std::string out = "stage,question,correct,wrong1,wrong2,wrong3\r\n";
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) {
            add_field(out, s.name);
            // Block lines are in the header's order, right answer second, so five of them after
            // the stage name fill the six columns.
            for (const source_line& l : b.lines) {
                out += ',';
                add_field(out, l.text);
            }
            out += "\r\n";
        }
    return out;
}

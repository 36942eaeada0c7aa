// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/csv.h"

#include <algorithm>
#include <cctype>

#include "pack/readers/formats.h"
#include "pack/readers/import.h"
#include "pack/readers/sheet.h"

// Turns separated text into rows of fields and packs back into such text. Import guesses the
// separator from the first line that holds anything, splits the bytes into records in one pass and
// hands these to import_rows, which makes the pack. The recogniser runs the same two steps on the
// head of a file and throws the problems away. Malformed quoting is put in `problems`, yet the
// records read so far are still returned, so callers must look at both.
std::vector<std::vector<csv_field>> read_csv(std::string_view bytes, std::vector<problem>& problems, char separator) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::vector<csv_field>> records;
    std::vector<csv_field> record;
    int line = 1;
    // Columns are byte offsets from here, counted from 1: in "ab,cd" the second field starts at
    // offset 3 and gets column 4.
    std::size_t line_start = 0;
    std::size_t at = 0;
    auto line_end = [&](std::size_t i) { return bytes[i] == '\n' || bytes[i] == '\r'; };
    // Takes the line end at `at`: LF, CR LF or a lone CR.
    auto take_line_end = [&] {
        // CR LF must count as one line end, or each would add two to `line` and leave an extra
        // record between rows.
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        ++at;
        ++line;
        line_start = at;
    };
    while (at < bytes.size()) {
        csv_field f;
        f.line = line;
        f.column = static_cast<int>(at - line_start) + 1;
        if (bytes[at] == '"') {
            ++at;
            bool closed = false;
            while (at < bytes.size()) {
                char c = bytes[at];
                if (c == '"') {
                    // A doubled quote stands for one and keeps the field open: "a""b" in the file
                    // gives a"b.
                    if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
                        f.text += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    closed = true;
                    break;
                }
                // A line break inside quotes belongs to the field, with its bytes kept as they
                // are, but `line` still has to move on so that later fields report the right
                // place.
                if (line_end(at)) {
                    std::size_t from = at;
                    take_line_end();
                    f.text.append(bytes.substr(from, at - from));
                    continue;
                }
                f.text += c;
                ++at;
            }
            if (!closed) {
                // Reported at the line where the field opens, since the missing quote could belong
                // anywhere after it.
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
        if (at >= bytes.size()) break;
        if (bytes[at] == separator) {
            ++at;
            // A comma at the very end still leaves an empty last field.
            if (at >= bytes.size()) record.push_back({"", line});
            continue;
        }
        // A blank line comes through here too and gives a record of one empty field.
        take_line_end();
        records.push_back(std::move(record));
        // A moved-from vector has no promised content, so it is emptied before the next record.
        record.clear();
    }
    // A last row without a line end is still held here; after a final line end `record` is empty
    // and nothing is added.
    if (!record.empty()) records.push_back(std::move(record));
    return records;
}

char sniff_separator(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    // The first line that holds anything, quotes aside.
    int counts[3] = {};
    const char seps[3] = {',', ';', '\t'};
    // A doubled quote flips this twice, so it needs no case of its own.
    bool quoted = false, any = false;
    for (char c : bytes) {
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        if (c == '\n' || c == '\r') {
            if (any) break;
            continue;
        }
        any = any || c != ' ';
        for (int i = 0; i < 3; ++i) counts[i] += c == seps[i];
    }
    // Ties go to the earlier one, so a line without separators gives a comma; "a;b;c,d" counts 1
    // comma and 2 semicolons and gives ';'.
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (counts[i] > counts[best]) best = i;
    return seps[best];
}

namespace {

// Quotes only text that holds a comma, a quote or a line end, or that trimming would change: say
// "hi" is written as "say ""hi""".
void add_field(std::string& out, const std::string& text) {
    bool quote = text.find_first_of(",\"\r\n") != std::string::npos || text != trimmed(text);
    if (!quote) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string export_csv(const pack& p) {
    std::string out = "stage,question,correct,wrong1,wrong2,wrong3\r\n";
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) {
            add_field(out, s.name);
            for (const source_line& l : b.lines) {
                out += ',';
                add_field(out, l.text);
            }
            out += "\r\n";
        }
    return out;
}

pack import_csv(std::string_view bytes, const std::string& name, std::vector<problem>& problems) {
    return import_rows(read_csv(bytes, problems, sniff_separator(bytes)), name, problems);
}

namespace {

void read_csv_pack(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                   std::string& shape) {
    out = import_rows(read_csv(bytes, problems, sniff_separator(bytes)), o.name, problems, &o, &shape);
}

std::string write_csv(const pack& p, std::vector<problem>&) { return export_csv(p); }

// A header row in the first lines, perhaps below a template's title rows.
int looks_like_csv(std::string_view bytes) {
    std::string_view head = bytes.substr(0, 16384);
    // Drops the row that the size limit cut through, which would look narrower than it is.
    if (std::size_t cut = head.rfind('\n'); cut != std::string_view::npos && head.size() < bytes.size())
        head = head.substr(0, cut);
    std::vector<problem> ignored;
    std::vector<std::vector<csv_field>> rows = read_csv(head, ignored, sniff_separator(head));
    for (std::size_t i = 0; i < rows.size() && i < 30; ++i)
        if (rows[i].size() >= 3 && is_header_row(rows[i])) return 65;
    // A header in other words: rows as wide as the first, of five fields or more.
    if (rows.size() >= 2 && rows[0].size() >= 5 &&
        std::all_of(rows.begin() + 1, rows.end() - (rows.size() > 2), [&](const auto& r) { return r.size() == rows[0].size(); }))
        return 40;
    return 0;
}

}  // namespace

extern const format_info csv_format{"csv", "CSV", {".csv", ".tsv"}, looks_like_csv, read_csv_pack, write_csv};

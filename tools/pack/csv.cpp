#include "tools/pack/csv.h"

#include <algorithm>
#include <cctype>

#include "tools/pack/import.h"

std::vector<std::vector<csv_field>> read_csv(std::string_view bytes, std::vector<problem>& problems) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::vector<csv_field>> records;
    std::vector<csv_field> record;
    int line = 1;
    std::size_t at = 0;
    auto line_end = [&](std::size_t i) { return bytes[i] == '\n' || bytes[i] == '\r'; };
    // Takes the line end at `at`: LF, CR LF or a lone CR.
    auto take_line_end = [&] {
        if (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
        ++at;
        ++line;
    };
    while (at < bytes.size()) {
        csv_field f;
        f.line = line;
        if (bytes[at] == '"') {
            ++at;
            bool closed = false;
            while (at < bytes.size()) {
                char c = bytes[at];
                if (c == '"') {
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
                    std::size_t from = at;
                    take_line_end();
                    f.text.append(bytes.substr(from, at - from));
                    continue;
                }
                f.text += c;
                ++at;
            }
            if (!closed) {
                problems.push_back({f.line, false, "quoted field not closed before the end of the file"});
                record.push_back(f);
                records.push_back(record);
                return records;
            }
            if (at < bytes.size() && bytes[at] != ',' && !line_end(at)) {
                problems.push_back(
                    {line, false,
                     "text after the closing quote of a field: a quote inside a quoted field is written twice"});
                while (at < bytes.size() && bytes[at] != ',' && !line_end(at)) f.text += bytes[at++];
            }
        } else {
            while (at < bytes.size() && bytes[at] != ',' && !line_end(at)) f.text += bytes[at++];
        }
        record.push_back(f);
        if (at >= bytes.size()) break;
        if (bytes[at] == ',') {
            ++at;
            // A comma at the very end still leaves an empty last field.
            if (at >= bytes.size()) record.push_back({"", line});
            continue;
        }
        take_line_end();
        records.push_back(std::move(record));
        record.clear();
    }
    if (!record.empty()) records.push_back(std::move(record));
    return records;
}

namespace {

const char* const column_names[] = {"stage", "question", "correct", "wrong1", "wrong2", "wrong3"};
constexpr int columns = 6;

bool blank(const std::vector<csv_field>& record) {
    return std::all_of(record.begin(), record.end(), [](const csv_field& f) { return trimmed(f.text).empty(); });
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

pack import_csv(std::string_view bytes, std::vector<problem>& problems) {
    std::vector<std::vector<csv_field>> records = read_csv(bytes, problems);
    pack_builder b;
    std::size_t r = 0;
    while (r < records.size() && blank(records[r])) ++r;
    if (r == records.size()) {
        problems.push_back(
            {1, false, "no header row: it names the columns stage, question, correct, wrong1, wrong2, wrong3"});
        return b.p;
    }
    const std::vector<csv_field>& header = records[r++];
    int where[columns];
    std::fill(std::begin(where), std::end(where), -1);
    for (std::size_t i = 0; i < header.size(); ++i) {
        std::string name = lower(trimmed(header[i].text));
        auto known = std::find(std::begin(column_names), std::end(column_names), name);
        if (known == std::end(column_names)) {
            problems.push_back({header[i].line, true, "column '" + name + "' is not one of the pack's: ignored"});
            continue;
        }
        int c = static_cast<int>(known - std::begin(column_names));
        if (where[c] >= 0) {
            problems.push_back({header[i].line, false, "column '" + name + "' named twice"});
            continue;
        }
        where[c] = static_cast<int>(i);
    }
    bool complete = true;
    for (int c = 1; c < columns; ++c)
        if (where[c] < 0) {
            problems.push_back(
                {header.front().line, false,
                 std::string("the header names no column '") + column_names[c] +
                     "': it names stage, question, correct, wrong1, wrong2 and wrong3, separated by commas"});
            complete = false;
        }
    if (!complete) return b.p;

    for (; r < records.size(); ++r) {
        const std::vector<csv_field>& record = records[r];
        if (blank(record)) continue;
        std::size_t used = record.size();
        // Spreadsheets like to add empty columns at the end.
        while (used > header.size() && trimmed(record[used - 1].text).empty()) --used;
        if (used != header.size()) {
            problems.push_back({record.front().line, false,
                                "row of " + std::to_string(used) + " fields; the header has " +
                                    std::to_string(header.size()) + ": row skipped"});
            continue;
        }
        auto field = [&](int c) {
            const csv_field& f = record[static_cast<std::size_t>(where[c])];
            return imported_text{f.text, f.line, 0};
        };
        imported_question q{field(1), field(2), {field(3), field(4), field(5)}};
        imported_text name = where[0] >= 0 ? field(0) : imported_text{"", record.front().line, 0};
        b.add(std::string(trimmed(name.text)), name, q, problems);
    }
    return b.p;
}

namespace {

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

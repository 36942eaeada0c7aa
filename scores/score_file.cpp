// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "scores/score_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/data_file.h"
#include "platform/file_layer.h"
#include "platform/key_names.h"

namespace {

// A record line is short; anything much longer is damage.
constexpr int line_max = 128;

struct line_buffer {
    char text[line_max];
    int length = 0;
    bool too_long = false;
};

// One line without its line end: CR LF, LF or CR alone, as editors save
// them. False at the end of the file when nothing was left to read.
bool read_line(dos::small_file& in, line_buffer& line) {
    line.length = 0;
    line.too_long = false;
    bool any = false;
    for (int c; (c = in.get()) != EOF;) {
        any = true;
        if (c == '\n') return true;
        if (c == '\r') {
            int next = in.get();
            if (next != '\n' && next != EOF) in.unget(next);
            return true;
        }
        if (line.length < line_max) line.text[line.length++] = static_cast<char>(c);
        else line.too_long = true;
    }
    return any;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Three printable initials, then the score: blanks, an optional sign and
// digits, and nothing else but blanks.
bool parse_record(const line_buffer& line, score_record& r) {
    if (line.too_long || line.length < 4) return false;
    for (int i = 0; i < 3; ++i) {
        unsigned char c = static_cast<unsigned char>(line.text[i]);
        if (!keyboard::printable_key(static_cast<char>(c))) return false;  // initials are typed
        r.initials[i] = line.text[i];
    }
    r.initials[3] = 0;
    int i = 3;
    while (i < line.length && is_blank(line.text[i])) ++i;
    bool negative = false;
    if (i < line.length && (line.text[i] == '-' || line.text[i] == '+')) negative = line.text[i++] == '-';
    long value = 0;
    int digits = 0;
    for (; i < line.length && line.text[i] >= '0' && line.text[i] <= '9'; ++i, ++digits)
        if (value <= 32768) value = value * 10 + (line.text[i] - '0');
    if (digits == 0) return false;
    while (i < line.length && is_blank(line.text[i])) ++i;
    if (i != line.length) return false;
    if (negative) value = -value;
    if (value > 32767) value = 32767;
    if (value < -32768) value = -32768;
    r.score = static_cast<std::int16_t>(value);
    return true;
}

}  // namespace

bool parse_score_line(const std::string& text, score_record& r) {
    line_buffer line;
    line.too_long = text.size() > static_cast<std::size_t>(line_max);
    line.length = static_cast<int>(line.too_long ? 0 : text.size());
    if (!line.too_long) std::memcpy(line.text, text.data(), text.size());
    return parse_record(line, r);
}

std::string score_table_bytes(const score_record table[num_scores]) {
    std::string bytes;
    for (int i = 0; i < num_scores; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%.3s %d\r\n", table[i].initials, table[i].score);
        bytes += line;
    }
    return bytes;
}

int read_score_records(const char* file_name, score_record* out, int max, int* error) {
    dos::small_file in{dos::open_data_file(file_name)};
    if (error) *error = in.file ? 0 : errno;
    if (!in.file) return 0;
    int n = 0;
    line_buffer line;
    while (n < max && read_line(in, line))
        if (parse_record(line, out[n])) ++n;
    if (error && std::ferror(in.file)) *error = errno ? errno : EIO;
    std::fclose(in.file);
    return n;
}

void fill_score_table(score_record table[num_scores], int n) {
    // A table edited by hand may be in any order; ties keep theirs.
    std::stable_sort(table, table + n, [](const score_record& a, const score_record& b) { return a.score > b.score; });
    // Below a negative last record the fill goes no higher, so the table
    // stays best first.
    std::int16_t fill = n > 0 && table[n - 1].score < 0 ? table[n - 1].score : 0;
    for (int i = n; i < num_scores; ++i) {
        std::strcpy(table[i].initials, "***");
        table[i].score = fill;
    }
}

int read_score_table(const char* file_name, score_record table[num_scores]) {
    int error = 0;
    fill_score_table(table, read_score_records(file_name, table, num_scores, &error));
    return error;
}

bool write_score_table(const char* file_name, const score_record table[num_scores], int* error, std::string* where) {
    std::string at;
    int e = file_layer::replace_file(file_name, score_table_bytes(table), at);
    if (error) *error = e;
    if (where) *where = at;
    return e == 0;
}

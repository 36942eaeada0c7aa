// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The score file "scores": one record a line, three initials, a space and the
// score in decimal, best first, CR LF line ends.
#pragma once
#include <cstdint>
#include <string>

constexpr int num_scores = 10;

struct score_record {
    char initials[4];  // up to 3 characters
    std::int16_t score;
};

// The records of the file that read cleanly, in file order, at most `max` of
// them; a missing file has none. A damaged line is skipped; a score outside
// the 16-bit range is clamped. Only the file's first small_file_limit bytes
// are read. `error`, when given, is 0 for a file that read, or why it could
// not be read (ENOENT when there is none, EINVAL when it is no regular file).
int read_score_records(const char* file_name, score_record* out, int max, int* error = nullptr);

// One line of the file, without its line end, as a record; false for damage.
bool parse_score_line(const std::string& line, score_record& r);

// The file's bytes for a table.
std::string score_table_bytes(const score_record table[num_scores]);

// Makes ten entries of the first `n`, put best first (equal scores keep
// their order): "***" with 0 for the rest, or with the last record's score
// when that is below 0.
void fill_score_table(score_record table[num_scores], int n);

// read_score_records and fill_score_table; returns the read's error.
int read_score_table(const char* file_name, score_record table[num_scores]);

// Replaces the file in one step (file_layer::replace_file): a new file of a
// name no one else uses is made beside it (never through a link), given the
// table's group and mode, flushed to disk and renamed over the table, and the
// directory is flushed; where the player may write the table but not replace
// it, it is rewritten in place. A new table gets 0644 less the umask. False,
// with the old file untouched, when the new one could not be written; then
// `error` says why and `where` names the path at fault.
bool write_score_table(const char* file_name, const score_record table[num_scores], int* error = nullptr,
                       std::string* where = nullptr);

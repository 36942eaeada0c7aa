// The score file "scores": one record a line, three initials, a space and the
// score in decimal, best first, CR LF line ends.
#pragma once
#include <cstdint>

constexpr int num_scores = 10;

struct score_record {
    char initials[4];  // up to 3 characters
    std::int16_t score;
};

// The records of the file that read cleanly, in file order, at most `max` of
// them; a missing file has none. A damaged line is skipped; a score outside
// the 16-bit range is clamped.
int read_score_records(const char* file_name, score_record* out, int max);

// Always ten entries: the clean records, then "***" with 0 for the rest, or
// with the last record's score when that is below 0.
void read_score_table(const char* file_name, score_record table[num_scores]);

// Replaces the file in one step through a temporary file beside it, so that
// it holds either the old table or the new one. False, with the old file
// untouched, when the new one could not be written.
bool write_score_table(const char* file_name, const score_record table[num_scores]);

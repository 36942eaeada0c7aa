// The formats a pack is read from and written to, and how a file's is told.
#pragma once
#include <string>
#include <vector>

#include "tools/pack/import.h"
#include "tools/pack/source.h"

enum class format { marvolan, qse, gift, aiken, opentdb, csv };

// By the names of --from and --to: marvolan, qse, gift, aiken, opentdb, csv.
bool format_by_name(const std::string& name, format& out);
const char* format_name(format f);
// As an author names it: "our source format", "GIFT" ...
const char* format_title(format f);

// By the file's name: .gift, .aiken, .json (Open Trivia DB), .csv, a file
// called qse or *.qse. False for any other name (.txt, "-"): then the
// content tells (see sniff_format).
bool format_of_file(const std::string& path, format& out);

// What a text most looks like: GIFT (braces of answers, categories), Aiken
// (ANSWER lines after lettered choices), JSON, or else our source format.
format sniff_format(std::string_view bytes);

// Files larger than this are refused rather than read.
constexpr std::size_t largest_file = 64u << 20;

enum class read_result { read, unreadable, too_large };

// The bytes of `path`, or of standard input for "-".
read_result read_bytes(const std::string& path, std::string& out);

// Reads a pack from `bytes` in `f` (not qse). Problems are about that file and its lines.
void read_pack(const std::string& bytes, format f, const import_options& options, pack& out,
               std::vector<problem>& problems);

// A pack in `f` (gift, aiken or csv). What the format cannot say goes to `notes`.
std::string export_pack(const pack& p, format f, std::vector<problem>& notes);

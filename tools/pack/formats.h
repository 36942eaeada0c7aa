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

// By the file's name: .gift, .aiken, .json (Open Trivia DB), .csv, a file
// called qse or *.qse; anything else is our source format.
format format_of_file(const std::string& path);

// Files larger than this are refused rather than read.
constexpr std::size_t largest_file = 64u << 20;

enum class read_result { read, unreadable, too_large };

// Reads a pack from `path` in `f`. Problems are about that file and its lines.
read_result read_pack(const std::string& path, format f, const import_options& options, pack& out,
                      std::vector<problem>& problems);

// Whether the problems of reading a file in `f` keep a pack from being built:
// our own source is built whatever its layout (as before), the others not
// when an error was found in reading them.
bool reading_failed(format f, const std::vector<problem>& problems);

// A pack in `f` (gift, aiken or csv). What the format cannot say goes to `notes`.
std::string export_pack(const pack& p, format f, std::vector<problem>& notes);

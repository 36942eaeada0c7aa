// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The formats a pack is read from and written to, and how a file's is told.
// Each reader's file owns its row; the list in formats.cpp is the one place
// the command line, the sniffer and the help text learn them from.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"
#include "pack/readers/import.h"
#include "pack/readers/limits.h"

struct format_info {
    std::string_view name;                     // as --from names it; empty for a kind only recognised
    std::string_view title;                    // as an author names it: "GIFT", "Moodle XML"
    std::vector<std::string_view> extensions;  // ".gift"; "qse" is a whole file name
    // How much `bytes` look like this format: 0 not at all, `certain` for a
    // signature; a text format's guess lies between.
    int (*looks_like)(std::string_view bytes) = nullptr;
    // Reads a pack; problems are about that file and its lines. What the
    // reader found out about the file's layout goes to `shape` (or stays empty).
    void (*read)(std::string_view bytes, const import_options& options, pack& out, std::vector<problem>& problems,
                 std::string& shape) = nullptr;
    // What the format cannot say goes to `notes`.
    std::string (*write)(const pack& p, std::vector<problem>& notes) = nullptr;
    // For a kind that is not read: what to do instead.
    std::string_view advice = {};
    // Reads a pack from the file at `path` rather than from its bytes (the
    // question file, read as the game reads it); false when it cannot be opened.
    bool (*read_file)(const std::string& path, pack& out, std::vector<problem>& problems) = nullptr;
    // The game's own (our source, the question file): checked whole rather
    // than imported, so that nothing is skipped; `import` writes ours, so
    // they are not among export's --to.
    bool ours = false;
};

using format = const format_info*;

// What looks_like gives for a signature (a root element, magic bytes).
constexpr int certain = 100;
// A guess of the content from this up beats the file's name (a workbook
// called .csv) ...
constexpr int beats_the_name = 95;
// ... and from this up it beats a name whose formats see nothing of theirs.
constexpr int fair_guess = 30;

// Every format and every kind of file the tool knows, in the order the help
// names them; the first is our source format, which claims a text that
// starts with a stage title; the last a kind that names any other text.
const std::vector<format>& all_formats();

// By the name of --from or --to; nullptr for another.
format format_by_name(std::string_view name);
// The names --from takes, or --to (the formats that are written).
std::vector<std::string> format_names(bool written);

// What a file most looks like by its content: the best of the formats' own
// guesses, the earlier one on a tie; our source format for a text nothing
// else claims.
format sniff_format(std::string_view bytes);

// The format of a file by its name and content. A name the table knows
// (".gift", ".csv", a file called qse) decides, unless the content is
// certainly something else (a workbook called .csv); several formats of one
// extension (.json) are told apart by content. Else the content tells, and
// `by_content` is set.
format choose_format(const std::string& path, std::string_view bytes, bool& by_content);

// The format a file's name alone names, or nullptr (.txt, "-").
format format_of_name(const std::string& path);

enum class read_result { read, unreadable, too_large };

// The bytes of `path`, or of standard input for "-".
read_result read_bytes(const std::string& path, std::string& out);

// Reads a pack from `bytes` in `f` (one that reads bytes). A kind that is not read is one
// error, naming what the file looks like.
void read_pack(std::string_view bytes, format f, const import_options& options, pack& out,
               std::vector<problem>& problems, std::string* shape = nullptr);

// A pack in `f` (one with a writer). What the format cannot say goes to `notes`.
std::string export_pack(const pack& p, format f, std::vector<problem>& notes);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Reading a pack and telling what was found, as every command that reads one
// does: the findings at their lines and the summary.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "pack/model.h"
#include "pack/readers/formats.h"

// What every command that reads a pack is told.
struct reading {
    std::string input;
    std::string from, stages = "difficulty", encoding = "auto", sheet, map;
    bool strict = false, quiet = false;
    bool all = false;          // every finding told, not 20 of a kind
    bool notes = false;        // notes of style told too
    std::string report_file;   // every finding written to it as JSON Lines
    int per_stage = 0;
    unsigned seed = 0;
};

struct input {
    format f = nullptr;  // told as our own until it is known
    pack p;
    std::vector<problem> problems;
    std::string notes;  // said before the findings
    std::string shape;  // what the reader found of the file's layout
    int made_plain = 0;  // characters transliterated
    bool long_lines = false;  // lines of over 300 bytes, or questions that share them: findings name their records
};

// Says why the tool cannot go on; the exit code 2.
int cannot(const std::string& why);

// "<stdin>" for "-".
std::string shown_name(const std::string& input);

// The findings, in order of their lines; 20 of a kind unless `all`. With
// `records` each names its record and its question's first words.
void print(const std::string& file, std::vector<problem>& problems, bool quiet, std::FILE* to, bool all = false,
           bool records = false);

// Every finding as a line of JSON (see json_line), in order of their lines.
std::string findings_report(const std::string& file, std::vector<problem>& problems);

// Reads the pack and finds everything check finds. Imported packs keep only
// what can be played. A result other than 0 is the exit code. Needs a back
// end installed: the layout is checked on the game's screen.
int prepare(const reading& r, input& in);

// Tells the notes to `notes`, the findings and the summary to `to`, and
// writes the report a reading asks for; true when there are errors.
bool report(const reading& r, input& in, std::FILE* to, std::FILE* notes = stderr);

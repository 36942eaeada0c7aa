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
};

// Says why the tool cannot go on; the exit code 2.
int cannot(const std::string& why);

// "<stdin>" for "-".
std::string shown_name(const std::string& input);

// The findings, in order of their lines.
void print(const std::string& file, std::vector<problem>& problems, bool quiet, std::FILE* to);

// Reads the pack and finds everything check finds. Imported packs keep only
// what can be played. A result other than 0 is the exit code. Needs a back
// end installed: the layout is checked on the game's screen.
int prepare(const reading& r, input& in);

// Tells the notes to `notes`, the findings and the summary to `to`; true
// when there are errors.
bool report(const reading& r, input& in, std::FILE* to, std::FILE* notes = stderr);

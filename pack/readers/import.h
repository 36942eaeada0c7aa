// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What the importers share: their questions gathered into stages.
#pragma once
#include <string>
#include <vector>

#include "pack/model.h"
#include "pack/text/lines.h"

struct import_options {
    std::string name;                   // the file's base name: the stage name where the format gives none
    std::string stages = "difficulty";  // Open Trivia DB: "difficulty" or "category"
    std::string encoding = "auto";      // Open Trivia DB: "auto", "html", "url3986", "legacy", "base64"
    std::string sheet;                  // a workbook's sheet to read; the first when empty
    std::string map;                    // --map: "question=KEY,choices=KEY,answer=KEY,stage=KEY" (infer.h)
};

// One question as an importer found it, its texts still in UTF-8.
struct imported_text {
    std::string text;
    int line = 0, column = 0;
};

struct imported_question {
    imported_text q, correct, wrong[3];
    // Wrong answers past the third: the pack keeps three of all of them (see
    // keep_playable).
    std::vector<imported_text> more_wrong;
    std::string record = {};  // see block::record
};

// Gathers questions into stages in order of their first appearance.
class pack_builder {
public:
    pack p;

    std::string fallback_name;  // of a stage the format names not

    // Adds `q` to the stage known as `key`. A new stage is named `name` or,
    // when that is empty, `fallback_name`, or as the game names a stage of its
    // number. The texts become game text (see game_text); a question with an
    // error in that (or an empty text) is skipped, with a warning, but for a
    // wrong answer with an error among more than three, which is left out.
    void add(const std::string& key, const imported_text& name, const imported_question& q,
             std::vector<problem>& problems);

private:
    std::vector<std::string> keys;
};

// Categories too small for stages (`small` or more of them, with fewer than
// `small` questions a stage on the whole): those of fewer, one after another,
// become stages of `size` or so in file order, each named after its first;
// one note says so.
void merge_small_stages(pack& p, std::vector<problem>& problems, std::size_t small = 5, std::size_t size = 15);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Questions from a tree of any vocabulary (JSON, YAML, XML, the rows of a
// sheet): the repeated record is found, and in it the question, the choices
// and the right answer by their values, not their names. Every reading of
// every record set is scored by how many records it explains whole; the best
// is kept and told, or overridden by the author's --map.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"
#include "pack/readers/import.h"
#include "pack/readers/json.h"

// What --map names: the record's keys for each role (a dotted path inside a
// record for a nested one); empty for a role left to the guess.
struct role_map {
    std::string question, choices, answer, stage;
};

// "question=KEY,choices=KEY,answer=KEY,stage=KEY" in any order and number;
// false with `error` set on anything else.
bool parse_role_map(std::string_view text, role_map& out, std::string& error);

// Reads the questions of `root`. `kind` names the file in the summary
// ("quiz JSON", "YAML"); `shape` says what was inferred. When no reading fits,
// one error lists the record sets seen with their likely roles.
void read_tree(const json::value& root, std::string_view kind, const import_options& options, pack& out,
               std::vector<problem>& problems, std::string& shape);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Question packs from the Open Trivia Database: its API's response
// {"response_code":0,"results":[...]} or a bare array of its results, in any
// of its encodings (HTML character references, url3986, urlLegacy, base64).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"
#include "pack/readers/import.h"

// Stages by difficulty (easy, medium, hard: stages 1 to 3) or by category, in
// order of first appearance. True/false ("boolean") questions are skipped.
pack import_opentdb(std::string_view bytes, const import_options& options, std::vector<problem>& problems);

// The encoding every string field of the results is written in: "base64",
// "url3986" or "legacy" when all of them are valid in it (and it changes
// something), else "html".
std::string detect_encoding(const std::vector<std::string>& fields);

// The text of one field in `encoding`; false when it is not valid in it.
bool decode_field(const std::string& field, const std::string& encoding, std::string& out);

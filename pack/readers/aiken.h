// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Question packs in Moodle's Aiken format: a question line, the choices
// "A." to "D." (or "A)"), then "ANSWER: B" (any case). Aiken has no stages:
// a pack read from it is one stage, called `name` (the file's base name).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"

pack import_aiken(std::string_view bytes, const std::string& name, std::vector<problem>& problems);

// The right answer goes round the letters, question by question, so that it
// is not always A. Stages are not kept: `notes` says so when there are several.
std::string export_aiken(const pack& p, std::vector<problem>& notes);

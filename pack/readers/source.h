// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Our source format: stage titles ("# " and the name) and five-line question
// blocks, separated by blank lines.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"

// Reads the source format; what does not follow it is reported in `problems`.
pack read_source(std::string_view bytes, std::vector<problem>& problems);
// The canonical source text of a pack.
std::string write_source(const pack& p);

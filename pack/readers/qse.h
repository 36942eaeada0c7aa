// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The scrambled question file the game reads.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"

// Each line scrambled, CR LF line ends; every stage closed by "---- " and its name.
std::string make_qse(const pack& p);

// Reads a question file as the game does. Lines carry their numbers in the
// file; what the source format cannot say is told in `notes`.
bool read_qse(const char* path, pack& out, std::vector<problem>& notes);

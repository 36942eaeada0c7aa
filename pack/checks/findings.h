// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What is told of a file's findings: no more than a screenful of one kind.
#pragma once
#include <vector>

#include "pack/model.h"

constexpr int most_of_a_kind = 20;

// The first `most_of_a_kind` findings of each kind, in order, and for each
// kind that had more one warning at the first left out that counts them. A
// kind is the severity, the reason and the words of the text before what it
// quotes. Warnings are left out altogether when `quiet`.
std::vector<problem> at_most_of_a_kind(const std::vector<problem>& problems, bool quiet);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Pictures of every question as its turn shows it, and a contact sheet.
#pragma once
#include <string>
#include <vector>

#include "pack/model.h"

// Draws each question of `p` on the stage screen of its stage, its answers
// in source order (the correct one first), as the turn shows them once the
// last answer is written: DIR/q001.png, q002.png ... Then DIR/index.html with
// them all, their texts and the problems found about each; a question with a
// layout problem (it does not fit) is framed in red. Needs the headless back
// end, the resource set and the graphics screen. False with `error` when a
// file cannot be written.
bool write_preview(const pack& p, const std::string& source_name, const std::vector<problem>& problems,
                   const std::vector<problem>& layout, const std::string& dir, std::string& error);

// The picture's name for question `n` (from 1).
std::string picture_name(int n);

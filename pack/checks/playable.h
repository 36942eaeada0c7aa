// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// An imported pack made playable: what cannot be played is left out, and
// stages are cut to what the game loads.
#pragma once
#include <vector>

#include "pack/model.h"

struct take_options {
    int per_stage = 0;  // 0: every question; else a choice of this many from each stage
    unsigned seed = 0;  // of that choice, and of the wrong answers taken
};

// Takes three of a question's wrong answers where it has more, chosen by
// `seed`, with a warning that names the others. Leaves out each question the
// checks find an error in, with a warning at its line that names the first
// error; a stage left with no question goes.
// A stage of more questions than the game loads becomes as many stages as it
// needs, in order and of even sizes ("Easy", "Easy 2", ...), or, with
// `per_stage`, keeps a choice of that many drawn with `seed`, in file order.
// Needs the graphics screen open (the layout is checked).
void keep_playable(pack& p, const take_options& o, std::vector<problem>& problems);

// Everything check finds. Our own source (or a question file) is checked
// whole, after the choice of `per_stage` when there is one; an imported pack
// keeps what can be played (see keep_playable).
// Needs the graphics screen open.
void examine(bool imported, pack& p, const take_options& o, std::vector<problem>& problems);

// The questions left out, by reason: "31 skipped: 20 other question types,
// 11 a character with no plain form", or "none skipped".
std::string skipped_summary(const std::vector<problem>& problems);

std::size_t question_count(const pack& p);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What `marvolan-pack check` looks for.
#pragma once
#include <vector>

#include "pack/model.h"

// What would make the game read the file otherwise than meant: blocks of other
// than five lines, lines it splits, a question it takes for a separator.
void check_structure(const pack& p, std::vector<problem>& problems);
void check_block_structure(const block& b, std::vector<problem>& problems);

// Stages the game cannot name or reward or load whole, then each block (see
// check_block_content) and the questions that give each other or themselves
// away (see check_duplicates and check_give_aways).
void check_content(const pack& p, std::vector<problem>& problems);
void check_stages(const pack& p, std::vector<problem>& problems);
// Characters the fonts cannot draw, words longer than a window's word
// buffer, answers given twice. With `own_columns` the texts are lines of our
// source and a finding names its column in them; else the place of the text.
void check_block_content(const block& b, std::vector<problem>& problems, bool own_columns = true);

// A question that nearly copies an earlier one (much the same words and the
// same right answer, or the very same words), anywhere in the pack or, but
// for `across_stages`, in its stage; and a note of a right answer offered as
// an answer of another question of the same stage, but among the items of a
// drill, which share their choices. Answers that are numbers are left out:
// they give nothing away. Parts of a larger stage are not looked at: what an
// author wrote together is.
void check_duplicates(const pack& p, std::vector<problem>& problems, bool across_stages = true);

// Text that does not fit its window, laid out as the game's windows do it.
// Needs the graphics screen open.
void check_layout(const pack& p, std::vector<problem>& problems);

struct layout_checker {
    int depth = 0;  // how far below the top of its line the ink reaches
    layout_checker();  // needs the graphics screen open
    void check(const block& b, std::vector<problem>& problems) const;
};

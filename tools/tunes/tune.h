// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A tune source: notes and rests, one clock tick a step, compiled into a tone file.
//   C5 E5 G5     a note a step: letter, optional # or b, octave 0 to 8
//   -            a silent step
//   G5:3 -:2     a note or rest held for 3 (2) steps
//   # ...        a remark to the end of the line (a '#' that starts an item)
#pragma once
#include <string>
#include <vector>

constexpr int max_tune_steps = 550;  // the most a tone file is read for

// One frequency a step, 0 for silence. False with `error` (line and item) on bad input.
bool compile_tune(const std::string& source, std::vector<int>& steps, std::string& error);
// Decimal frequencies separated by blanks, 16 to a line.
std::string tone_file_text(const std::vector<int>& steps);

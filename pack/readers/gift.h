// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Question packs in Moodle's GIFT format, its multiple-choice questions:
//   $CATEGORY: Science
//
//   ::Title:: Which planet is known as the Red Planet? {
//   =Mars #feedback
//   ~Venus
//   ~Jupiter
//   ~Mercury
//   }
// A category becomes a stage. Other question types are skipped with a warning.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"

pack import_gift(std::string_view bytes, std::vector<problem>& problems);

std::string export_gift(const pack& p);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The language a pack is written in, guessed from its little words (the
// articles, conjunctions and question words each language uses most), so
// that a screen reader can read its questions in their own voice.
#pragma once
#include <string>
#include <vector>

#include "pack/model.h"

// A BCP 47 tag ("de", "pt") for the language of `texts`, or empty when their
// words do not tell one language clearly from the others.
std::string guess_language(const std::vector<std::string>& texts);

// The language of a pack, guessed from the words of its questions. (What a
// file says of itself is often its template's: a Word document made in
// German from an English template says en-US.)
std::string pack_language(const pack& p);

// "German" for "de"; the tag itself for a language this list does not know.
std::string language_name(const std::string& tag);

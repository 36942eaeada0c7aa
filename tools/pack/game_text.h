// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Imported text made into what the game's fonts draw.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/source.h"

// ASCII 32..126 with single spaces between words, from UTF-8: ICU's
// transliterations give the plain forms (accents dropped, 'ß' as "ss", '½'
// as "1/2", typographic quotes and dashes as ASCII ones), line breaks and
// tabs become spaces. A character with no plain form, and invalid UTF-8, is
// an error at (line, column) and shows as '?'; a line break made a space is
// a warning. `what` names the text in the messages ("the question").
std::string game_text(std::string_view utf8, int line, int column, const std::string& what,
                      std::vector<problem>& problems);

// The plain ASCII form of `utf8`, ICU's transliteration of it; characters
// with none are left as they are.
std::string plain_form(std::string_view utf8);

// "'é' (U+00E9)": a character shown and named.
std::string named_character(long c);

// The code point at `at` in `s`, moving `at` past it; -1 (and one byte on)
// for a byte that does not start a valid UTF-8 sequence.
long next_code_point(std::string_view s, std::size_t& at);

// `c` written as UTF-8.
void append_utf8(std::string& out, char32_t c);

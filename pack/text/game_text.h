// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Imported text made into what the game's fonts draw, and the game's
// characters in UTF-8 and in the question file's code page.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"

// A pack's texts are UTF-8 in NFC, of characters the fonts can draw
// (game_character): printable ASCII and the letters and signs of the code
// page (platform/code_page.h). The question file holds their code-page bytes.
bool game_character(long c);

// The code-page bytes of `utf8`; a character without one (or invalid UTF-8)
// becomes '?'.
std::string game_bytes(std::string_view utf8);
// Code-page bytes in UTF-8; bytes below 32 stay as they are.
std::string utf8_of_game_bytes(std::string_view bytes);
// Characters in `utf8` (code points; an invalid byte counts one).
std::size_t characters_in(std::string_view utf8);

// Game text from imported UTF-8, with single spaces between words: NFC, then
// each character the fonts draw is kept as it is, and each other one is made
// plain by ICU's transliterations ('ő' as 'o', 'ł' as 'l', typographic
// quotes and dashes as ASCII ones, 'ﬁ' as "fi", a no-break space as a
// space); line breaks and tabs become spaces. A lone Greek letter in Latin
// text is a sign, written as its name ('π' as "pi"); emoji are left out. Each
// is a warning. Letters of a script the fonts
// cannot draw (Greek, Cyrillic, Han ...), a character with no plain form and
// invalid UTF-8 are errors at (line, column) and show as '?'; a line break
// made a space is a warning. `what` names the text in the messages ("the
// question").
//
// The findings that are told once a file carry a `group` (see
// fold_text_findings): each letter made plain (a warning naming the word it
// changed), each script that cannot be drawn (an error), and the count of
// characters made plain. Our own source format takes its texts through here
// as the importers do.
std::string game_text(std::string_view utf8, int line, int column, const std::string& what,
                      std::vector<problem>& problems);

// Folds the findings of game_text into those told once a file: for each
// letter made plain, the warning at its first word with the count of words
// it changed; for each script, one warning with the count of questions left
// out (the skipped warnings of those questions go), the rest being written;
// each sign named and each picture left out, once. Gives the count of
// characters made plain, for the summary.
int fold_text_findings(std::vector<problem>& problems);

// The plain form of `utf8`, ICU's transliteration of it; characters with
// none are left as they are.
std::string plain_form(std::string_view utf8);

// "'é' (U+00E9)": a character shown and named.
std::string named_character(long c);

// The code point at `at` in `s`, moving `at` past it; -1 (and one byte on)
// for a byte that does not start a valid UTF-8 sequence.
long next_code_point(std::string_view s, std::size_t& at);

// `c` written as UTF-8.
void append_utf8(std::string& out, char32_t c);

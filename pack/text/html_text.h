// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Text written as HTML, as GIFT's [html] questions and Open Trivia DB's texts
// are, made plain with libxml2's HTML parser.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// The text of `html`: tags dropped (a line break or a block between words
// becomes a space), character references decoded, scripts and styles left
// out. A named reference HTML does not know is left as it is and added to
// `unknown`, once. A text of nothing but tags is kept as written: "<ol>" is
// an answer in a quiz about HTML, escaped once too few.
std::string html_text(std::string_view html, std::vector<std::string>& unknown);

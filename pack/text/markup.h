// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Markup an author wrote for another program, left in a text after reading:
// LaTeX (\( \frac{1}{2} \), $x^{2}$) and HTML (<b>, &nbsp;), which the game
// would show as written.
#pragma once
#include <string>
#include <string_view>

// "LaTeX '\frac{1}{2}'" or "HTML '<b>'" for the first found, else "".
std::string markup_in(std::string_view text);

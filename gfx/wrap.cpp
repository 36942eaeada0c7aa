// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/wrap.h"

#include <algorithm>

#include "platform/graphics.h"

// Works out the place of each character before drawing. Text is cut after each space, and a word
// that would come within 5 pixels of the right edge starts a new line at x 5.
int char_advance(char c) {
    if (c == '"') {
        int quote = textwidth("'");
        // With a quote 9 wide this is 9 - 3 + 9 = 15.
        return quote - quote / 3 + quote;
    }
    const char s[2] = {c, 0};
    return textwidth(s);
}

wrapped_text wrap_text(const std::string& text, float width) {
    wrapped_text out;
    out.line_height = textheight("Ag");
    int line = 0, x = 5;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string word = text.substr(i, end - i);
        i = end;

        if (x + textwidth(word.c_str()) + 5 > width) {
            ++line;
            x = 5;
        }
        for (char c : word) {
            out.chars.push_back({c, x, line});
            int advance = char_advance(c);
            x += advance;
            // Spaces do not count, so one at a line's end cannot set too_wide.
            if (c != ' ' && advance > 0) out.right = std::max(out.right, x);
        }
        out.lines = line + 1;
    }
    out.too_wide = out.right > width;
    return out;
}

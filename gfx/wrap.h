// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Where win::display puts each character of a text: words wrapped at spaces.
#pragma once
#include <string>
#include <vector>

struct placed_char {
    char c;    // as in the text; a double quote is drawn as two single quotes
    int x;     // current position when it is drawn, window coordinates
    int line;  // 0 at the top; its top is line * line_height
};

struct wrapped_text {
    std::vector<placed_char> chars;
    int line_height = 0;
    int lines = 0;    // down to the last line a character is on, line 0 counted; 0 if none
    int right = 0;    // one past the last column a visible character reaches
    bool too_wide = false;  // some word runs past the window's right edge
};

// The scale win::display writes at, over 100 in both directions.
constexpr int window_text_scale = 170;

// Lays `text` out as win::display does in a window `width` wide, measured in
// the current text style: the SMALL font at window_text_scale.
wrapped_text wrap_text(const std::string& text, float width);

// How far the current position moves when `c` is drawn.
int char_advance(char c);

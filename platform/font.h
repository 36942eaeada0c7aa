// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Stroked font data, built into the program from the Hershey fonts.
#pragma once
#include <cstdint>

#include "platform/code_page.h"

struct stroke_glyph {
    std::uint16_t first;  // index of its first point
    std::uint16_t count;  // points, pen lifts included
    std::int16_t advance; // in source units
};

// A point in source units, x right of the glyph's left edge, y up from the
// baseline; x == pen_up lifts the pen.
struct stroke_point {
    std::int8_t x, y;
};
constexpr std::int8_t pen_up = -128;

struct stroked_font {
    const char* name;
    int unit_num, unit_den;  // source units to font units
    int capitals, descender; // font units from the baseline
    const stroke_glyph* glyphs;  // characters 32..255, empty where not drawable
    const stroke_point* points;
};

// The characters the fonts can draw: printable ASCII and the letters and
// signs of the code page (see code_page.h). Every text the game shows, and
// every text a pack may hold, is made of them. TRIPLEX draws only the game's
// own texts, printable ASCII; its other glyphs are empty.
constexpr unsigned char first_glyph = 32;
constexpr int glyph_count = 256 - first_glyph;
constexpr bool drawable(unsigned char c) { return (c >= first_glyph && c <= 126) || code_page::drawn_upper(c); }

extern const stroked_font small_font_data;
extern const stroked_font triplex_font_data;

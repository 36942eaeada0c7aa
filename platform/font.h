// Stroked font data, built into the program from the Hershey fonts.
#pragma once
#include <cstdint>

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
    const stroke_glyph* glyphs;  // characters 32..126
    const stroke_point* points;
};

extern const stroked_font small_font_data;
extern const stroked_font triplex_font_data;

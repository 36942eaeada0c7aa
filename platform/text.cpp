// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Stroked text: styles, sizes, justification, metrics and drawing.
#include <cmath>
#include <cstdint>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/screen_text.h"

using graphics_state::g;

const stroked_font& small_font = small_font_data;
const stroked_font& triplex_font = triplex_font_data;

// The font is told apart by address, not by content: the object small_font refers to gives
// SMALL_FONT, and any other object counts as the triplex font.
int registerbgifont(const stroked_font& font) {
    bool small = &font == &small_font_data;
    if (platform::current().step_fails(small ? platform::start_step::small_font
                                             : platform::start_step::triplex_font)) {
        g.result = grInvalidFont;
        return grInvalidFont;
    }
    return small ? SMALL_FONT : TRIPLEX_FONT;
}

namespace {

struct ratio {
    std::int64_t num, den;
};

// Character sizes 1..10 relative to the font's natural size 4. Size 7 is 5/3,
// as the logo was measured; 6 sits between its neighbours.
constexpr ratio size_factor[11] = {{1, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                   {3, 2}, {5, 3}, {5, 2}, {3, 1}, {4, 1}};

// Any value of g.font other than TRIPLEX_FONT selects the small font.
const stroked_font& current_font() { return g.font == TRIPLEX_FONT ? triplex_font_data : small_font_data; }

// The table is indexed without a check, so g.charsize must be USER_CHAR_SIZE or 0..10;
// settextstyle and setusercharsize store nothing else.
ratio x_scale() {
    if (g.charsize == USER_CHAR_SIZE) return {g.user_mx, g.user_dx};
    return size_factor[g.charsize];
}

ratio y_scale() {
    if (g.charsize == USER_CHAR_SIZE) return {g.user_my, g.user_dy};
    return size_factor[g.charsize];
}

const stroke_glyph* glyph_of(const stroked_font& f, char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (!drawable(u)) return nullptr;  // no glyph: draws and advances nothing
    return &f.glyphs[u - first_glyph];
}

// Sum of the advances in source units.
std::int64_t advance_units(const stroked_font& f, const char* s) {
    // Summed in whole source units, so textwidth rounds once for the string and not once per
    // glyph.
    std::int64_t sum = 0;
    for (; *s; ++s)
        if (const stroke_glyph* gl = glyph_of(f, *s)) sum += gl->advance;
    return sum;
}

// Scales each glyph's points to pixels and joins neighbouring ones with lines in g.colour.
void draw_string(int x, int baseline, const char* s) {
    const stroked_font& f = current_font();
    ratio sx = x_scale(), sy = y_scale();
    // Pixels per source unit.
    double px = static_cast<double>(f.unit_num) * sx.num / (static_cast<double>(f.unit_den) * sx.den);
    double py = static_cast<double>(f.unit_num) * sy.num / (static_cast<double>(f.unit_den) * sy.den);
    std::int64_t pen = 0;  // source units from the start, so a long line does not drift
    for (; *s; ++s) {
        const stroke_glyph* gl = glyph_of(f, *s);
        if (!gl) continue;
        double ox = x + pen * px;
        bool down = false;
        int lx = 0, ly = 0;
        for (int i = 0; i < gl->count; ++i) {
            const stroke_point& p = f.points[gl->first + i];
            // A marker, not a position: the next point only moves the pen, and drawing resumes
            // with the one after it.
            if (p.x == pen_up) {
                down = false;
                continue;
            }
            // Rounds to the nearest pixel on both sides of zero: -1.7 gives floor(-1.2) = -2,
            // where a bare cast would give -1.
            int cx = static_cast<int>(std::floor(ox + p.x * px + 0.5));
            // Font y grows upwards and screen y downwards, hence the subtraction.
            int cy = static_cast<int>(std::floor(baseline - p.y * py + 0.5));
            if (down) graphics_state::line(lx, ly, cx, cy, g.colour);
            lx = cx;
            ly = cy;
            down = true;
        }
        pen += gl->advance;
    }
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
    g.font = font == TRIPLEX_FONT ? TRIPLEX_FONT : SMALL_FONT;
    g.direction = direction;
    // A size out of range becomes 1, which is 3/5 of the natural size.
    g.charsize = charsize >= 0 && charsize <= 10 ? charsize : 1;
}

void setusercharsize(int multx, int divx, int multy, int divy) {
    // One bad factor leaves the whole style as it was; this also keeps zero out of the divisors in
    // textwidth and textheight.
    if (multx <= 0 || divx <= 0 || multy <= 0 || divy <= 0) return;
    g.user_mx = multx;
    g.user_dx = divx;
    g.user_my = multy;
    g.user_dy = divy;
    g.charsize = USER_CHAR_SIZE;
}

void settextjustify(int horiz, int vert) {
    // Both values are checked before either is stored, so a bad one changes neither.
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        g.result = grError;
        return;
    }
    g.horiz = horiz;
    g.vert = vert;
}

int textwidth(const char* s) {
    const stroked_font& f = current_font();
    ratio sx = x_scale();
    // Multiplies before the single division, which drops the fraction: 100 pixels at size 7 become
    // 500 / 3 = 166.
    return static_cast<int>(advance_units(f, s) * f.unit_num * sx.num / (f.unit_den * sx.den));
}

int textheight(const char*) {
    const stroked_font& f = current_font();
    ratio sy = y_scale();
    return static_cast<int>((f.capitals - f.descender) * sy.num / sy.den);
}

void outtextxy(int x, int y, const char* s) {
    int w = textwidth(s), h = textheight(s);
    int left = g.horiz == LEFT_TEXT ? x : g.horiz == CENTER_TEXT ? x - w / 2 : x - w;
    // With y = 100 and h = 9 the baseline falls at 100 for bottom, 104 for centre and 109 for top;
    // at bottom, descenders hang below y.
    int baseline = g.vert == BOTTOM_TEXT ? y : g.vert == CENTER_TEXT ? y + h / 2 : y + h;
    draw_string(left, baseline, s);
    // The recorded box has the viewport's origin added, while draw_string gets coordinates without
    // it.
    screen_text::written(g.view.left + left, g.view.top + baseline - h, w, h, s);
}

void outtext(const char* s) {
    outtextxy(g.cp_x, g.cp_y, s);
    // Only left-justified text moves the current point, so successive calls continue on one line;
    // cp_y stays.
    if (g.horiz == LEFT_TEXT) g.cp_x += textwidth(s);
}

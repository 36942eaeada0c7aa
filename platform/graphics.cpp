// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/graphics.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/graphics_state.h"
#include "platform/screen_text.h"

namespace graphics_state {

// Carries out BGI-style drawing calls on the display's pixel memory, with the viewport, colours,
// current position and last error shared in g. Coordinates are relative to the viewport's top left
// corner: put adds that origin and clips for lines and ellipses, while bar works out its own
// limits and fills whole rows. initgraph opens the window and sets the starting state, so it comes
// before drawing; a failure is left in g.result for graphresult to collect.
state g;

void reset() {
    // The open flag outlives the reset, which puts every other field back to its default and the
    // viewport to the whole screen.
    bool open = g.open;
    g = state{};
    g.open = open;
    g.view = {0, 0, display::width - 1, display::height - 1, true};
}

void put(int x, int y, int colour) {
    // The viewport's edges are inclusive: one from 10 to 19 takes x from 0 to 9. With clipping
    // off, a point outside it still goes to display::write.
    if (g.view.clip && (x < 0 || y < 0 || x > g.view.right - g.view.left || y > g.view.bottom - g.view.top))
        return;
    display::write(g.view.left + x, g.view.top + y, colour);
}

void line(int x0, int y0, int x1, int y1, int colour) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Bresenham's method, with dy held negative so that one error term serves every direction.
    // From (0,0) to (3,1), err starts at 3 - 1 = 2 and the points are (0,0), (1,0), (2,1), (3,1).
    int err = dx + dy;
    for (;;) {
        put(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        // Both tests use the error from before either step, so one pass may move in x and y
        // together.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

}  // namespace graphics_state

using graphics_state::g;

const bgi_driver EGAVGA_driver = {"EGAVGA"};

int registerbgidriver(const bgi_driver&) {
    if (platform::current().step_fails(platform::start_step::driver)) {
        g.result = grInvalidDriver;
        return grInvalidDriver;
    }
    return VGA;
}

void initgraph(int* graphdriver, int* graphmode, const char*) {
    platform::backend& b = platform::current();
    // A failing init step skips open_window; either failure leaves the drawing state and graphmode
    // as they were.
    if (b.step_fails(platform::start_step::init) || !b.open_window()) {
        g.result = grNotDetected;
        if (graphdriver) *graphdriver = grNotDetected;
        return;
    }
    // This replaces the whole of g, so open and result are set after it.
    graphics_state::reset();
    g.open = true;
    g.result = grOk;
    display::reset_palette();
    display::clear_memory();
    if (graphdriver) *graphdriver = VGA;
    if (graphmode) *graphmode = VGAHI;
}

int graphresult() {
    int r = g.result;
    // Reading the result clears it: a second call gives grOk unless something has failed in
    // between.
    g.result = grOk;
    return r;
}

const char* grapherrormsg(int errorcode) {
    switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver file";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidVersion: return "Invalid File Version Number";
    default: return "Graphics error";
    }
}

void closegraph() {
    // Closing twice is harmless, since close_window is called only while the flag is set.
    if (!g.open) return;
    g.open = false;
    platform::current().close_window();
}

bool graphics_open() { return g.open; }

void cleardevice() {
    // The whole screen is cleared, whatever the viewport, and the viewport itself is kept.
    display::clear_memory();
    screen_text::cleared();
    g.cp_x = g.cp_y = 0;
}

void getpalette(palettetype* palette) {
    palette->size = 16;
    for (int i = 0; i < 16; ++i) palette->colors[i] = static_cast<signed char>(display::registers[i]);
}

void setrgbpalette(int colornum, int red, int green, int blue) {
    if (colornum < 0 || colornum > 255) return;
    // Each component keeps its low six bits, so 63 is the brightest and 64 wraps to 0.
    display::dac[colornum][0] = static_cast<std::uint8_t>(red & 63);
    display::dac[colornum][1] = static_cast<std::uint8_t>(green & 63);
    display::dac[colornum][2] = static_cast<std::uint8_t>(blue & 63);
    ++display::generation;
    // A new DAC value recolours pixels already drawn, so the whole screen has to be shown again.
    display::mark_all_dirty();
}

void setviewport(int left, int top, int right, int bottom, int clip) {
    // A rejected viewport leaves the old one and the current position in force.
    if (left < 0 || top < 0 || right > getmaxx() || bottom > getmaxy() || left > right || top > bottom) {
        g.result = grError;
        return;
    }
    g.view = {left, top, right, bottom, clip != 0};
    g.cp_x = g.cp_y = 0;
}

int getmaxx() { return display::width - 1; }
int getmaxy() { return display::height - 1; }

// Colours wrap to 0..15: 17 becomes 1.
void setcolor(int colour) { g.colour = colour & 15; }
int getcolor() { return g.colour; }

void setfillstyle(int pattern, int colour) {
    g.fill_pattern = pattern;
    g.fill_colour = colour & 15;
}

// The one pattern told apart is EMPTY_FILL, which paints colour 0; any other fills solid.
static int fill_colour() { return g.fill_pattern == EMPTY_FILL ? 0 : g.fill_colour; }

void bar(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // Only the part that can reach the screen is walked.
    int c = fill_colour();
    // Limits are still relative to the viewport: with its left edge at 100, a bar from -150 starts
    // at -100, which is screen column 0.
    int x0 = std::max(left, -g.view.left), x1 = std::min(right, getmaxx() - g.view.left);
    int y0 = std::max(top, -g.view.top), y1 = std::min(bottom, getmaxy() - g.view.top);
    // Row by row, inside the viewport when it clips.
    int fx0 = x0, fx1 = x1, fy0 = y0, fy1 = y1;
    if (g.view.clip) {
        fx0 = std::max(fx0, 0);
        fy0 = std::max(fy0, 0);
        fx1 = std::min(fx1, g.view.right - g.view.left);
        fy1 = std::min(fy1, g.view.bottom - g.view.top);
    }
    // A bar wholly to one side gives fx0 > fx1 and must not reach fill_row; an empty range of rows
    // ends the loop by itself.
    if (fx0 <= fx1)
        for (int y = fy0; y <= fy1; ++y) display::fill_row(g.view.top + y, g.view.left + fx0, g.view.left + fx1, c);
    screen_text::covered(g.view.left + x0, g.view.top + y0, g.view.left + x1, g.view.top + y1);
}

void fillellipse(int x, int y, int xradius, int yradius) {
    int xr = std::abs(xradius), yr = std::abs(yradius);
    int fc = fill_colour();
    // Half the ellipse's width at distance d from its centre, rounded to nearest: r 10, d 3, other
    // 5 gives 10 * sqrt(1 - 9/25) = 8. The zero test avoids dividing by a zero radius.
    auto half = [](int r, int d, int other) {
        if (other == 0) return 0;
        double t = 1.0 - (static_cast<double>(d) * d) / (static_cast<double>(other) * other);
        return static_cast<int>(std::floor(r * std::sqrt(t < 0 ? 0 : t) + 0.5));
    };
    for (int dy = -yr; dy <= yr; ++dy) {
        int hw = half(xr, dy, yr);
        for (int dx = -hw; dx <= hw; ++dx) graphics_state::put(x + dx, y + dy, fc);
    }
    // The outline, in the drawing colour: the ends of every row and column.
    for (int dy = -yr; dy <= yr; ++dy) {
        int hw = half(xr, dy, yr);
        graphics_state::put(x - hw, y + dy, g.colour);
        graphics_state::put(x + hw, y + dy, g.colour);
    }
    // Rows alone would leave gaps along the flat top and bottom, columns alone along the steep
    // sides. With a zero yradius this pass draws the full horizontal line.
    for (int dx = -xr; dx <= xr; ++dx) {
        int hh = half(yr, dx, xr);
        graphics_state::put(x + dx, y - hh, g.colour);
        graphics_state::put(x + dx, y + hh, g.colour);
    }
}

void moveto(int x, int y) {
    g.cp_x = x;
    g.cp_y = y;
}

void moverel(int dx, int dy) {
    // The position is not held to the viewport, so it may go negative or past its edges.
    g.cp_x += dx;
    g.cp_y += dy;
}

int getx() { return g.cp_x; }
int gety() { return g.cp_y; }

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// VGA display memory and the palette: a colour number per pixel, resolved to
// RGB only when a frame is shown.
#pragma once
#include <cstdint>

namespace display {

constexpr int width = 640;
constexpr int height = 480;

// Colour numbers 0..15, row-major.
extern std::uint8_t memory[height][width];

// Bumped on every change the player could see: pixels or palette.
extern std::uint64_t generation;
// The rows changed since a presenter last took them; top > bottom when none.
extern int dirty_top, dirty_bottom;
inline void mark_all_dirty() {
    dirty_top = 0;
    dirty_bottom = height - 1;
}
void take_dirty(int& top, int& bottom);

// Writes one pixel; anything outside the screen is dropped. Rewriting a
// pixel with its own colour changes nothing the player could see.
inline void write(int x, int y, int colour) {
    if (static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
        static_cast<unsigned>(y) < static_cast<unsigned>(height)) {
        std::uint8_t c = static_cast<std::uint8_t>(colour & 15);
        if (memory[y][x] != c) {
            memory[y][x] = c;
            ++generation;
            if (y < dirty_top) dirty_top = y;
            if (y > dirty_bottom) dirty_bottom = y;
        }
    }
}

// Writes columns x0..x1 of row y, all on the screen, in one colour; as
// write() pixel by pixel, but the change counts once.
void fill_row(int y, int x0, int x1, int colour);

// Palette registers (colour number -> DAC entry) and the 6-bit DAC.
extern std::uint8_t registers[16];
extern std::uint8_t dac[256][3];
void reset_palette();      // the power-on register map and DAC
void clear_memory();

// 6-bit to 8-bit component, used for every output.
constexpr std::uint8_t expand6(int c) { return static_cast<std::uint8_t>((c * 255 + 31) / 63); }

// The 16 colours as 0xRRGGBB, through registers and DAC.
void colours_rgb(std::uint32_t out[16]);
// The frame as 32-bit XRGB, `pitch` pixels a row.
void to_xrgb(std::uint32_t* out, int pitch);
// The frame as packed 8-bit RGB triples.
void to_rgb(std::uint8_t* out);

}  // namespace display

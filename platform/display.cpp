// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/display.h"

#include <cstddef>
#include <cstring>

namespace display {

// Keeps the screen as one colour index per pixel and resolves it to RGB only when a frame is
// converted, through the register map and then the DAC. Each drawing or palette change raises
// generation, which tells a presenter that something changed, and widens the dirty rows, which
// tell it where. Until reset_palette has run the DAC is all zero, so every pixel converts to
// black.
std::uint8_t memory[height][width];
std::uint64_t generation = 0;
int dirty_top = 0, dirty_bottom = height - 1;

// Leaves an inverted span, so the next changed row sets both ends by plain comparison: row 200
// gives 200..200.
void take_dirty(int& top, int& bottom) {
    top = dirty_top;
    bottom = dirty_bottom;
    dirty_top = height;
    dirty_bottom = -1;
}
std::uint8_t registers[16];
std::uint8_t dac[256][3];

void reset_palette() {
    static const std::uint8_t map[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    std::memcpy(registers, map, sizeof map);
    // The first 64 DAC entries hold the EGA colours (bits rgbRGB); the rest are black.
    std::memset(dac, 0, sizeof dac);
    // Bits 0..2 add 42 and bits 3..5 add 21. Colour 6 maps to entry 20 (binary 010100), giving 42,
    // 21, 0: brown, where entry 6 would give 42, 42, 0.
    for (int i = 0; i < 64; ++i) {
        dac[i][0] = static_cast<std::uint8_t>(((i >> 2) & 1) * 42 + ((i >> 5) & 1) * 21);
        dac[i][1] = static_cast<std::uint8_t>(((i >> 1) & 1) * 42 + ((i >> 4) & 1) * 21);
        dac[i][2] = static_cast<std::uint8_t>((i & 1) * 42 + ((i >> 3) & 1) * 21);
    }
    ++generation;
    mark_all_dirty();
}

void fill_row(int y, int x0, int x1, int colour) {
    const auto c = static_cast<std::uint8_t>(colour & 15);
    std::uint8_t* row = memory[y];
    while (x0 <= x1 && row[x0] == c) ++x0;
    // The row already had this colour, so no new frame is called for.
    if (x0 > x1) return;
    std::memset(row + x0, c, static_cast<std::size_t>(x1 - x0 + 1));
    ++generation;
    if (y < dirty_top) dirty_top = y;
    if (y > dirty_bottom) dirty_bottom = y;
}

void clear_memory() {
    std::memset(memory, 0, sizeof memory);
    ++generation;
    mark_all_dirty();
}

void colours_rgb(std::uint32_t out[16]) {
    for (int c = 0; c < 16; ++c) {
        const std::uint8_t* e = dac[registers[c]];
        // Expansion rounds: 42 becomes 170 and 21 becomes 85, so colour 6 comes out as 0xAA5500.
        out[c] = (std::uint32_t{expand6(e[0] & 63)} << 16) | (std::uint32_t{expand6(e[1] & 63)} << 8) |
                 expand6(e[2] & 63);
    }
}

void to_xrgb(std::uint32_t* out, int pitch) {
    std::uint32_t lut[16];
    colours_rgb(lut);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = memory[y];
        std::uint32_t* dst = out + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) dst[x] = lut[src[x] & 15];
    }
}

void to_rgb(std::uint8_t* out) {
    std::uint32_t lut[16];
    colours_rgb(lut);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = lut[memory[y][x] & 15];
            *out++ = static_cast<std::uint8_t>(c >> 16);
            *out++ = static_cast<std::uint8_t>(c >> 8);
            *out++ = static_cast<std::uint8_t>(c);
        }
}

}  // namespace display

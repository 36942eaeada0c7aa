// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "tools/sprites/bmp4.h"

#include "gfx/palette_table.h"

namespace {

void put16(std::vector<unsigned char>& v, unsigned x) {
    v.push_back(static_cast<unsigned char>(x));
    v.push_back(static_cast<unsigned char>(x >> 8));
}
void put32(std::vector<unsigned char>& v, unsigned x) {
    put16(v, x & 0xFFFF);
    put16(v, x >> 16);
}

}  // namespace

std::vector<unsigned char> bmp4_bytes(const sprite_grid& grid) {
    constexpr unsigned row_bytes = 28;  // 25 bytes of pixels padded to a multiple of 4
    constexpr unsigned data_offset = 14 + 40 + 16 * 4;
    std::vector<unsigned char> v;
    v.reserve(bmp4_file_size);
    // File header.
    v.push_back('B');
    v.push_back('M');
    put32(v, bmp4_file_size);
    put32(v, 0);
    put32(v, data_offset);
    // Information header: positive height, so the rows run bottom-up.
    put32(v, 40);
    put32(v, sprite_size);
    put32(v, sprite_size);
    put16(v, 1);     // planes
    put16(v, 4);     // bits per pixel
    put32(v, 0);     // no compression
    put32(v, row_bytes * sprite_size);
    put32(v, 2835);  // 72 dots an inch
    put32(v, 2835);
    put32(v, 16);    // colours used
    put32(v, 16);    // colours important
    for (const auto& c : program_palette) {
        for (int i = 2; i >= 0; --i) v.push_back(static_cast<unsigned char>((c[i] * 255 + 31) / 63));
        v.push_back(0);
    }
    for (int y = sprite_size - 1; y >= 0; --y) {
        for (int x = 0; x < sprite_size; x += 2)
            v.push_back(static_cast<unsigned char>(grid.pixel[y][x] << 4 | grid.pixel[y][x + 1]));
        v.insert(v.end(), row_bytes - sprite_size / 2, 0);
    }
    return v;
}

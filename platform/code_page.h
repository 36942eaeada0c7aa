// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The game's characters: code page 858, the DOS code page for Western
// Europe (850 with the euro sign in place of the dotless i). The question
// file holds its bytes; the tools turn them into Unicode and back.
#pragma once

namespace code_page {

struct character {
    char32_t unicode;
    bool drawn;  // a letter or sign the fonts draw; box drawing, shades, the
                 // soft hyphen and the no-break space are not
};

// Bytes 0x80..0xFF.
inline constexpr character upper[128] = {
    {0x00C7, 1}, {0x00FC, 1}, {0x00E9, 1}, {0x00E2, 1},  // 80
    {0x00E4, 1}, {0x00E0, 1}, {0x00E5, 1}, {0x00E7, 1},  // 84
    {0x00EA, 1}, {0x00EB, 1}, {0x00E8, 1}, {0x00EF, 1},  // 88
    {0x00EE, 1}, {0x00EC, 1}, {0x00C4, 1}, {0x00C5, 1},  // 8C
    {0x00C9, 1}, {0x00E6, 1}, {0x00C6, 1}, {0x00F4, 1},  // 90
    {0x00F6, 1}, {0x00F2, 1}, {0x00FB, 1}, {0x00F9, 1},  // 94
    {0x00FF, 1}, {0x00D6, 1}, {0x00DC, 1}, {0x00F8, 1},  // 98
    {0x00A3, 1}, {0x00D8, 1}, {0x00D7, 1}, {0x0192, 0},  // 9C
    {0x00E1, 1}, {0x00ED, 1}, {0x00F3, 1}, {0x00FA, 1},  // A0
    {0x00F1, 1}, {0x00D1, 1}, {0x00AA, 1}, {0x00BA, 1},  // A4
    {0x00BF, 1}, {0x00AE, 1}, {0x00AC, 1}, {0x00BD, 1},  // A8
    {0x00BC, 1}, {0x00A1, 1}, {0x00AB, 1}, {0x00BB, 1},  // AC
    {0x2591, 0}, {0x2592, 0}, {0x2593, 0}, {0x2502, 0},  // B0
    {0x2524, 0}, {0x00C1, 1}, {0x00C2, 1}, {0x00C0, 1},  // B4
    {0x00A9, 1}, {0x2563, 0}, {0x2551, 0}, {0x2557, 0},  // B8
    {0x255D, 0}, {0x00A2, 1}, {0x00A5, 1}, {0x2510, 0},  // BC
    {0x2514, 0}, {0x2534, 0}, {0x252C, 0}, {0x251C, 0},  // C0
    {0x2500, 0}, {0x253C, 0}, {0x00E3, 1}, {0x00C3, 1},  // C4
    {0x255A, 0}, {0x2554, 0}, {0x2569, 0}, {0x2566, 0},  // C8
    {0x2560, 0}, {0x2550, 0}, {0x256C, 0}, {0x00A4, 0},  // CC
    {0x00F0, 1}, {0x00D0, 1}, {0x00CA, 1}, {0x00CB, 1},  // D0
    {0x00C8, 1}, {0x20AC, 1}, {0x00CD, 1}, {0x00CE, 1},  // D4
    {0x00CF, 1}, {0x2518, 0}, {0x250C, 0}, {0x2588, 0},  // D8
    {0x2584, 0}, {0x00A6, 1}, {0x00CC, 1}, {0x2580, 0},  // DC
    {0x00D3, 1}, {0x00DF, 1}, {0x00D4, 1}, {0x00D2, 1},  // E0
    {0x00F5, 1}, {0x00D5, 1}, {0x00B5, 1}, {0x00FE, 1},  // E4
    {0x00DE, 1}, {0x00DA, 1}, {0x00DB, 1}, {0x00D9, 1},  // E8
    {0x00FD, 1}, {0x00DD, 1}, {0x00AF, 1}, {0x00B4, 1},  // EC
    {0x00AD, 0}, {0x00B1, 1}, {0x2017, 0}, {0x00BE, 1},  // F0
    {0x00B6, 0}, {0x00A7, 1}, {0x00F7, 1}, {0x00B8, 1},  // F4
    {0x00B0, 1}, {0x00A8, 1}, {0x00B7, 1}, {0x00B9, 1},  // F8
    {0x00B3, 1}, {0x00B2, 1}, {0x25A0, 0}, {0x00A0, 0},  // FC
};

// Bytes below 0x80 are ASCII.
constexpr char32_t unicode_of(unsigned char b) { return b < 0x80 ? b : upper[b - 0x80].unicode; }

constexpr bool drawn_upper(unsigned char b) { return b >= 0x80 && upper[b - 0x80].drawn; }

// The byte of `c`, or -1 when the code page has none.
constexpr int byte_of(char32_t c) {
    if (c < 0x80) return static_cast<int>(c);
    for (int i = 0; i < 128; ++i)
        if (upper[i].unicode == c) return 0x80 + i;
    return -1;
}

}  // namespace code_page

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The game's sprite file: a 4-bit Windows BMP of 50 x 50 pixels, 1518 bytes.
#pragma once
#include <string>
#include <vector>

#include "tools/sprites/grid.h"

constexpr std::size_t bmp4_file_size = 1518;

// Headers with the program's palette, then the rows bottom first, high nibble left.
std::vector<unsigned char> bmp4_bytes(const sprite_grid& grid);

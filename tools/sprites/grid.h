// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Sprite sources: a shared legend and one 50 x 50 text grid a sprite.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr int sprite_size = 50;

// Character -> palette index; -1 for a character the legend does not name.
struct legend {
    std::array<int, 256> colour;
    legend() { colour.fill(-1); }
};

// pixel[y][x], a palette index 0..15, row 0 at the top.
struct sprite_grid {
    std::string name;
    std::uint8_t pixel[sprite_size][sprite_size] = {};
};

// Each returns false and sets `error` (with file and line) on bad input.
bool read_legend(const std::string& path, legend& out, std::string& error);
bool read_grid(const std::string& path, const legend& key, sprite_grid& out, std::string& error);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A screenshot read back from its PNG, with pixels as 0xRRGGBB.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/png.h"

struct shot {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    bool read(const std::filesystem::path& p) { return png::read_rgb(p.string(), rgb, w, h) && w == 640 && h == 480; }
    std::uint32_t at(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
        return static_cast<std::uint32_t>(p[0]) << 16 | p[1] << 8 | p[2];
    }
    // Pixels of `colour` in the box, both corners included.
    int count(std::uint32_t colour, int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += at(x, y) == colour;
        return n;
    }
};

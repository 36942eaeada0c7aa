// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "tools/sprites/contact_sheet.h"

#include <cstdint>

#include "gfx/palette_table.h"
#include "platform/png.h"

// Lays the sprites out left to right and top to bottom in one buffer of palette indices, then
// hands it with a 16-entry RGB palette to the PNG writer, whose result is returned. `columns` must
// be at least 1, as it is a divisor.
bool write_contact_sheet(const std::string& path, const std::vector<sprite_grid>& sprites, int columns,
                         int scale) {
    constexpr int margin = 6;  // sprite pixels between and around the sprites
    const int pitch = sprite_size + margin;
    const int count = static_cast<int>(sprites.size());
    // Rounds up so that a part-filled last row gets its space: 7 sprites in 6 columns give (7 + 5)
    // / 6 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    const int width = (columns * pitch + margin) * scale;
    const int height = (rows * pitch + margin) * scale;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height, 0);
    for (int n = 0; n < count; ++n) {
        const int left = (margin + n % columns * pitch) * scale;
        const int top = (margin + n / columns * pitch) * scale;
        for (int y = 0; y < sprite_size * scale; ++y)
            for (int x = 0; x < sprite_size * scale; ++x)
                sheet[static_cast<std::size_t>(top + y) * width + left + x] =
                    sprites[n].pixel[y / scale][x / scale];
    }
    std::uint32_t palette[16];
    for (int i = 0; i < 16; ++i) {
        std::uint32_t rgb = 0;
        // Scales 0..63 to 0..255, adding 31 to round to the nearest: 32 gives (8160 + 31) / 63 =
        // 130.
        for (int k = 0; k < 3; ++k) rgb = rgb << 8 | static_cast<std::uint32_t>((program_palette[i][k] * 255 + 31) / 63);
        palette[i] = rgb;
    }
    return png::write_indexed(path, sheet.data(), width, height, palette, 16);
}

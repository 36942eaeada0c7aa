// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Makes the desktop icons from one of our sprites:
//   marvolan-icons LEGEND GRID OUT_DIR SIZE...
// writes OUT_DIR/SIZE.png for each SIZE, a square RGBA image in which the
// sprite's colour 0 is transparent;
//   marvolan-icons LEGEND GRID FILE.cpp SIZE
// writes the icon of that size as a C++ source instead, for the window's icon
// (window_icon_size, window_icon_rgba). Each icon pixel is the average of the
// sprite area it covers, so small icons stay smooth and large ones sharp.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "gfx/palette_table.h"
#include "platform/png.h"
#include "tools/sprites/grid.h"

namespace {

std::vector<std::uint8_t> icon(const sprite_grid& s, int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    const double f = static_cast<double>(sprite_size) / size;  // sprite pixels an icon pixel spans
    for (int ty = 0; ty < size; ++ty)
        for (int tx = 0; tx < size; ++tx) {
            const double x0 = tx * f, x1 = (tx + 1) * f, y0 = ty * f, y1 = (ty + 1) * f;
            double alpha = 0, rgb[3] = {0, 0, 0};
            for (int y = static_cast<int>(y0); y < sprite_size && y < y1; ++y)
                for (int x = static_cast<int>(x0); x < sprite_size && x < x1; ++x) {
                    const int c = s.pixel[y][x];
                    if (c == 0) continue;
                    const double w = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                                     (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
                    alpha += w;
                    for (int k = 0; k < 3; ++k) rgb[k] += w * ((program_palette[c][k] * 255 + 31) / 63);
                }
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(ty) * size + tx) * 4];
            for (int k = 0; k < 3; ++k) p[k] = alpha > 0 ? static_cast<std::uint8_t>(rgb[k] / alpha + 0.5) : 0;
            p[3] = static_cast<std::uint8_t>(alpha / (f * f) * 255 + 0.5);
        }
    return rgba;
}

bool write_source(const std::string& path, const std::vector<std::uint8_t>& rgba, int size) {
    std::ofstream out(path);
    out << "// Made by marvolan-icons: the window's icon, " << size << " x " << size << " RGBA.\n"
        << "#include <cstdint>\n\nextern const int window_icon_size = " << size
        << ";\nextern const std::uint8_t window_icon_rgba[] = {";
    for (std::size_t i = 0; i < rgba.size(); ++i) out << (i % 16 ? " " : "\n    ") << int{rgba[i]} << ",";
    out << "\n};\n";
    return static_cast<bool>(out.flush());
}

bool ends_with(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: marvolan-icons LEGEND GRID OUT_DIR SIZE...\n";
        return 2;
    }
    std::string error;
    legend key;
    sprite_grid grid;
    if (!read_legend(argv[1], key, error) || !read_grid(argv[2], key, grid, error)) {
        std::cerr << "marvolan-icons: " << error << "\n";
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::cerr << "marvolan-icons: bad size " << argv[i] << "\n";
            return 2;
        }
        const std::string out = argv[3];
        if (ends_with(out, ".cpp")) {
            if (write_source(out, icon(grid, size), size)) return 0;
            std::cerr << "marvolan-icons: cannot write " << out << "\n";
            return 1;
        }
        const std::string path = out + "/" + argv[i] + ".png";
        if (!png::write_rgba(path, icon(grid, size).data(), size, size)) {
            std::cerr << "marvolan-icons: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}

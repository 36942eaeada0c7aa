// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Compiles the sprite grids into the game's sprite files and a contact sheet:
//   marvolan-sprites LEGEND OUT_DIR SHEET.png GRID.txt...
// Every grid is read and checked before any file is written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/sprites/bmp4.h"
#include "tools/sprites/contact_sheet.h"
#include "tools/sprites/grid.h"

namespace {

// Written beside the target and renamed, so a failed run leaves no half file.
bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: marvolan-sprites LEGEND OUT_DIR SHEET.png GRID.txt...\n";
        return 2;
    }
    std::string error;
    legend key;
    if (!read_legend(argv[1], key, error)) {
        std::cerr << "marvolan-sprites: " << error << "\n";
        return 1;
    }
    std::vector<sprite_grid> sprites(static_cast<std::size_t>(argc - 4));
    for (int i = 4; i < argc; ++i)
        if (!read_grid(argv[i], key, sprites[i - 4], error)) {
            std::cerr << "marvolan-sprites: " << error << "\n";
            return 1;
        }
    const std::string out_dir = argv[2];
    for (const auto& s : sprites) {
        std::string path = out_dir + "/" + s.name + ".bmp";
        if (!write_file(path, bmp4_bytes(s))) {
            std::cerr << "marvolan-sprites: cannot write " << path << "\n";
            return 1;
        }
    }
    if (!write_contact_sheet(argv[3], sprites, 6, 3)) {
        std::cerr << "marvolan-sprites: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "tools/sprites/grid.h"

#include <fstream>
#include <sstream>

namespace {

// Parses the legend and the grids. read_legend fills a table from character to palette index, and
// read_grid needs that table filled to turn the characters of a grid into pixels. Both stop at the
// first fault with a message in `error`, and `out` may then be partly filled, so it must not be
// used after false.
std::string where(const std::string& path, int line) { return path + ":" + std::to_string(line) + ": "; }

// The file's base name without its extension: the sprite's base name.
std::string base_name(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = file.find_last_of('.');
    // Only the last extension goes: "a/b.x.txt" gives "b.x".
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

// Lines "<char> <colour> [name...]"; blank lines and lines starting with '#' are notes.
bool read_legend(const std::string& path, legend& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the legend";
        return false;
    }
    std::string line;
    int number = 0, entries = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a '#' in the first column makes a note, so " # 3" with a leading blank still names
        // '#' as a character.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string symbol;
        int colour = -1;
        if (!(fields >> symbol >> colour) || symbol.size() != 1 || colour < 0 || colour > 15) {
            error = where(path, number) + "expected a character and a colour 0 to 15";
            return false;
        }
        auto c = static_cast<unsigned char>(symbol[0]);
        // Relies on the -1 that the constructor puts in every entry, so `out` has to arrive fresh.
        if (out.colour[c] != -1) {
            error = where(path, number) + "'" + symbol + "' is named twice";
            return false;
        }
        out.colour[c] = colour;
        ++entries;
    }
    if (entries == 0) {
        error = path + ": the legend names no character";
        return false;
    }
    return true;
}

bool read_grid(const std::string& path, const legend& key, sprite_grid& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the grid";
        return false;
    }
    out.name = base_name(path);
    std::string line;
    int y = 0;
    while (std::getline(in, line)) {
        // getline leaves the '\r' of a CRLF file in place, and a full row would then measure 51
        // characters and be refused.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (y == sprite_size) {
            if (line.empty()) continue;  // trailing blank lines are harmless
            error = path + ": more than " + std::to_string(sprite_size) + " rows";
            return false;
        }
        // A blank line before the last row fails here too. Past this check, line[x] exists for
        // every x below.
        if (static_cast<int>(line.size()) != sprite_size) {
            error = where(path, y + 1) + "expected " + std::to_string(sprite_size) + " characters, found " +
                    std::to_string(line.size());
            return false;
        }
        for (int x = 0; x < sprite_size; ++x) {
            // The cast keeps bytes above 127 from becoming negative indices where char is signed.
            int colour = key.colour[static_cast<unsigned char>(line[x])];
            if (colour < 0) {
                error = where(path, y + 1) + "column " + std::to_string(x + 1) + ": '" + line[x] +
                        "' is not in the legend";
                return false;
            }
            out.pixel[y][x] = static_cast<std::uint8_t>(colour);
        }
        ++y;
    }
    if (y != sprite_size) {
        error = path + ": expected " + std::to_string(sprite_size) + " rows, found " + std::to_string(y);
        return false;
    }
    return true;
}

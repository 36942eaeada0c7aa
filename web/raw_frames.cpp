// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The replay runner in the browser writes each frame it shoots as its raw
// 640 x 480 RGB bytes, row by row from the top: the bytes whose digest a
// stored replay keeps, with no PNG (and no zlib) in between.
#include <cstdio>

#include "platform/png.h"

namespace png {

bool write_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
    bool ok = std::fwrite(rgb, 1, n, f) == n;
    return std::fclose(f) == 0 && ok;
}

}  // namespace png

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "gfx/bitmap.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/data_file.h"

namespace {

// Fills a bitmap from up to three files that share a base name, two tunes and one sprite. A tune
// file that cannot be opened leaves a null pointer, not an error. An opened tune file passes to
// the noise, which closes it, so it is closed here only when the allocation fails. The bitmap owns
// its tunes until its destructor.
noise* tune_if_present(const std::string& file_name) {
    std::FILE* f = dos::open_data_file(file_name.c_str());
    if (!f) return nullptr;
    noise* tune = new (std::nothrow) noise(f);
    if (!tune) std::fclose(f);
    return tune;
}

// Keeps loops over width and height inside the 50 by 50 arrays: 60 becomes 50, -3 becomes 0.
int at_most_50(int n) { return n < 0 ? 0 : n > 50 ? 50 : n; }

}  // namespace

bitmap::bitmap(const char* file_name, int wdth, int hght)
    : width(static_cast<std::int16_t>(at_most_50(wdth))),
      height(static_cast<std::int16_t>(at_most_50(hght))),
      used{},
      colour{},
      noise1(nullptr),
      noise2(nullptr) {
    const std::string base = file_name;
    noise1 = tune_if_present(base + ".no1");
    noise2 = tune_if_present(base + ".no2");

    // A missing sprite stays all transparent.
    std::FILE* f = dos::open_data_file((base + ".bmp").c_str());
    if (!f) return;
    // Past the end of a short file every read gives 0xFF, so the rest is white.
    auto next_byte = [f] {
        int c = std::getc(f);
        return c == EOF ? 0xFF : c;
    };
    // Headers of 14 and 40 bytes and 16 palette entries of 4 are skipped unread.
    for (int i = 0; i < 118; ++i) next_byte();
    // Rows are stored bottom first.
    for (int y = 49; y >= 0; --y) {
        int byte = 0;
        for (int x = 0; x < 50; ++x) {
            int value;
            if (x % 2 == 0) {
                // One byte holds two pixels, the left one in the high half: 0x3A gives 3, then 10.
                byte = next_byte();
                value = byte >> 4;
            } else {
                value = byte & 0x0F;
            }
            used[x][y] = value != 0;
            colour[x][y] = static_cast<std::uint8_t>(value);
        }
        // 25 bytes of pixels are padded to 28, a multiple of four.
        for (int pad = 0; pad < 3; ++pad) next_byte();
    }
    std::fclose(f);
}

bitmap::~bitmap() {
    del(noise1);
    del(noise2);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A sprite file decoded into a bitmap, then shown and removed as a picture.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "gfx/bitmap.h"
#include "gfx/picture.h"

namespace sprite_fuzz {

int one_input(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_own_directory();
    fuzz_support::open_screen();
    fuzz_support::write_file("sprite.bmp", data, size);
    fuzz_support::fresh_backend();
    bitmap* b = new bitmap("sprite", 50, 50);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y)
            if (b->colour[x][y] > 15 || b->used[x][y] != (b->colour[x][y] != 0))
                fuzz_support::broken("a pixel outside the palette or a wrong mask");
    if (b->noise1 || b->noise2) fuzz_support::broken("tunes from nowhere");
    // Overlapping, so that removing them repairs from the ones behind.
    static const int places[][2] = {{295, 215}, {270, 190}, {320, 240}};
    picture* p[3] = {};
    for (int i = 0; i < 3; ++i) p[i] = new picture(b, places[i][0], places[i][1]);
    for (picture*& q : p) del(q);
    del(b);
    return 0;
}

}  // namespace sprite_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return sprite_fuzz::one_input(data, size);
}
#endif

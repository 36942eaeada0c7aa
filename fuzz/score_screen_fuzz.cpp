// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The score screen's reading of "scores", drawn as the screen draws it.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "scores/high_scores.h"

namespace score_screen_fuzz {

int one_input(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_own_directory();
    fuzz_support::open_screen();
    fuzz_support::write_file("scores", data, size);
    headless::backend& b = fuzz_support::fresh_backend();
    b.key(1, "Return");
    high_scores();
    if (fuzz_support::read_file("scores").size() != size) fuzz_support::broken("the score screen changed the file");
    return 0;
}

}  // namespace score_screen_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return score_screen_fuzz::one_input(data, size);
}
#endif

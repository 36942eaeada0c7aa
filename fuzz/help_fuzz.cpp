// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The help viewer's reading of "help.txt", drawn as the screen draws it.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "scores/help.h"

namespace help_fuzz {

int one_input(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_own_directory();
    fuzz_support::open_screen();
    fuzz_support::write_file("help.txt", data, size);
    headless::backend& b = fuzz_support::fresh_backend();
    b.key(1, "Return");
    show_help();
    return 0;
}

}  // namespace help_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return help_fuzz::one_input(data, size);
}
#endif

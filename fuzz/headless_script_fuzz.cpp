// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The headless runner's script reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace headless_script_fuzz {

int one_input(const std::uint8_t* data, std::size_t size) {
    std::vector<headless::event> events;
    std::string error;
    headless::parse_script(std::string(reinterpret_cast<const char*>(data), size), events, error);
    return 0;
}

}  // namespace headless_script_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return headless_script_fuzz::one_input(data, size);
}
#endif

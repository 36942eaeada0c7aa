// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The recording reader, which the class server runs on what anyone posts: a
// recording it takes is written back to one it reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/recording.h"

namespace recording_fuzz {

int one_input(const std::uint8_t* data, std::size_t size) {
    recording::tape t;
    std::string error;
    if (!recording::parse(std::string(reinterpret_cast<const char*>(data), size), t, error)) return 0;
    recording::tape again;
    std::string text = recording::write(t);
    if (!recording::parse(text, again, error) || recording::write(again) != text) std::abort();
    return 0;
}

}  // namespace recording_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return recording_fuzz::one_input(data, size);
}
#endif

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A tone file read as a noise and played, and as a sprite's own tune.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "gfx/bitmap.h"

namespace tune_fuzz {

// Writes the input to tune.no2 and uses it twice: first as a noise of its own, played while the
// back end records what the speaker is asked for, then through a sprite whose base name is tune.
// The file must be written before either object is built, since both constructors read it from
// disk.
int one_input(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_own_directory();
    fuzz_support::open_screen();
    fuzz_support::write_file("tune.no2", data, size);
    headless::backend& b = fuzz_support::fresh_backend();
    noise* n = new noise("tune.no2");
    if (n->duration < 0 || n->duration > 550) fuzz_support::broken("a tune longer than 550 steps");
    n->play();
    for (auto& [tick, hz] : b.speaker_changes)
        if (hz < 0 || hz > 20000) fuzz_support::broken("the speaker was asked for a tone out of range");
    if (!b.speaker_changes.empty() && b.speaker_changes.back().second != 0)
        fuzz_support::broken("the speaker was left sounding");
    del(n);

    bitmap* s = new bitmap("tune", 50, 50);
    // noise2 is set as soon as the file opens, so even input without a number in it must give one.
    if (!s->noise2 || s->noise1) fuzz_support::broken("the sprite did not take its .no2 alone");
    del(s);
    return 0;
}

}  // namespace tune_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tune_fuzz::one_input(data, size);
}
#endif

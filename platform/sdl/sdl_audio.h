// The PC speaker on an SDL audio device: the square wave is rendered in the
// audio callback, and every change is queued for its tick's sample position.
#pragma once
#include <cstdint>

#include "platform/sdl/square_wave.h"

namespace sdl {

struct audio {
    std::uint32_t device = 0;  // 0: none, the game runs silently
    square_wave wave;
    sample_sync sync;
};

// False when no device opens; the speaker is then silent.
bool open_audio(audio& a);
void close_audio(audio& a);
// The tone becomes `hz` (0 silence) in `tick`, the change being made at `now_us`.
void set_tone(audio& a, std::int64_t tick, std::int64_t now_us, int hz);

}  // namespace sdl

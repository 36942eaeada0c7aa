// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstring>

#include "platform/sdl/quiet_stderr.h"

namespace sdl {

namespace {

void fill(void* user, Uint8* stream, int len) {
    render(static_cast<audio*>(user)->wave, reinterpret_cast<std::int16_t*>(stream), len / 2);
}

}  // namespace

bool open_audio(audio& a) {
    if (a.device) return true;
    quiet_stderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{}, have{};
    // A square wave of a few kilohertz at most: half the usual rate is plenty, and
    // halves the audio thread's wake-ups.
    want.freq = 22050;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = fill;
    want.userdata = &a;
    // No changes allowed: SDL converts, and the callback keeps this simple format.
    a.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!a.device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    a.wave = square_wave{};
    a.wave.rate = want.freq;
    a.sync = sample_sync{};
    a.sync.rate = want.freq;
    // Room for the callback's own buffer twice over, and a little for the scheduler.
    a.sync.slack = have.samples + want.freq / 100;
    a.sync.latency = 2 * have.samples + want.freq / 50;
    // Only where the callback runs on SDL's own thread, which nothing else
    // waits on; the disk driver would leave the silence out of its file.
    const char* driver = SDL_GetCurrentAudioDriver();
    a.may_rest = driver && (std::strcmp(driver, "alsa") == 0 || std::strcmp(driver, "pulseaudio") == 0 ||
                            std::strcmp(driver, "dummy") == 0);
    a.resting = false;
    a.silent_since_us = 0;
    SDL_PauseAudioDevice(a.device, 0);
    return true;
}

void close_audio(audio& a) {
    if (!a.device) return;
    if (a.resting) SDL_UnlockAudioDevice(a.device);
    a.resting = false;
    SDL_CloseAudioDevice(a.device);
    a.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void set_tone(audio& a, std::int64_t tick, std::int64_t now_us, int hz) {
    if (!a.device) return;
    if (!a.resting) SDL_LockAudioDevice(a.device);
    schedule(a.wave, position(a.sync, tick, now_us, a.wave.rendered), hz);
    SDL_UnlockAudioDevice(a.device);
    a.resting = false;
    a.silent_since_us = hz > 0 ? -1 : now_us;
}

void rest_if_silent(audio& a, std::int64_t now_us) {
    if (!a.device || !a.may_rest || a.resting || a.silent_since_us < 0 || now_us - a.silent_since_us < rest_after_us)
        return;
    SDL_LockAudioDevice(a.device);
    if (a.wave.count == 0 && a.wave.hz <= 0) {
        a.resting = true;
        return;
    }
    SDL_UnlockAudioDevice(a.device);
    a.silent_since_us = now_us;
}

}  // namespace sdl

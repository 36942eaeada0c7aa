// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#ifdef MARVOLAN_HAVE_SDL
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/display.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/tick_clock.h"
#include "platform/speaker.h"

namespace {

// An offscreen window drawn without GL, and sound through `audio_driver`.
void offscreen_with_audio(const char* audio_driver) {
    // SDL reads these when its subsystems start, so this must run before the backend opens its
    // window. The final 1 overrides values already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);  // no GL driver in the way
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    setenv("SDL_AUDIODRIVER", audio_driver, 1);
}

// Half-cycles of one sign, from `from` up to `to`.
std::vector<int> runs(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    // Zero counts with the negative samples, and a run cut off by the end of the range is reported
    // at its shortened length: 5, 5, -5, -5, -5, 5 gives 2, 3, 1.
    std::vector<int> out;
    for (std::size_t i = from; i < to;) {
        std::size_t j = i;
        while (j < to && (s[j] > 0) == (s[i] > 0)) ++j;
        out.push_back(static_cast<int>(j - i));
        i = j;
    }
    return out;
}

TEST(sdl_speaker, tones_in_the_sound_card_output_last_their_ticks_exactly) {
    std::string raw = ::testing::TempDir() + "sdl_speaker_" + std::to_string(getpid()) + ".raw";
    offscreen_with_audio("disk");
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    std::int64_t t = 0;
    int rate = 0, amplitude = 0;
    {
        sdl::backend b;
        platform::install(&b);
        ASSERT_TRUE(b.open_window());
        b.wait_until(b.ticks() + 1);  // the sound card opens at the first wait
        ASSERT_NE(b.sound.device, 0u);
        rate = b.sound.wave.rate;
        amplitude = b.sound.wave.amplitude;
        t = b.ticks() + 2;
        b.wait_until(t);
        speaker::sound(880);
        b.wait_until(t + 1);
        speaker::sound(440);
        b.wait_until(t + 3);
        speaker::nosound();
        b.wait_until(t + 8);  // past the latency, so the end is on disk
    }
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    std::size_t first = 0, last = 0;
    while (first < s.size() && s[first] == 0) ++first;
    ASSERT_LT(first, s.size()) << "no sound in " << raw;
    for (std::size_t i = first; i < s.size(); ++i)
        if (s[i] != 0) last = i;
    std::size_t one = static_cast<std::size_t>(tick_clock::tick_sample(t + 1, rate) - tick_clock::tick_sample(t, rate));
    std::size_t two = static_cast<std::size_t>(tick_clock::tick_sample(t + 3, rate) - tick_clock::tick_sample(t + 1, rate));
    EXPECT_EQ(last + 1 - first, one + two);
    // 880 Hz for one tick, then 440 Hz for two, each starting on a fresh high half-cycle.
    EXPECT_EQ(s[first], amplitude);
    EXPECT_EQ(s[first + one], amplitude);
    std::vector<int> high = runs(s, first, first + one), low = runs(s, first + one, last + 1);
    for (std::size_t i = 0; i + 1 < high.size(); ++i) EXPECT_NEAR(high[i], rate / 1760.0, 1.0) << i;
    for (std::size_t i = 0; i + 1 < low.size(); ++i) EXPECT_NEAR(low[i], rate / 880.0, 1.0) << i;
    EXPECT_NEAR(static_cast<double>(high.size()), 2.0 * one * 880 / rate, 1.0);
    std::remove(raw.c_str());
}

// The first picture does not wait for the sound card; a tone asked for
// before it does, so that it sounds on its tick.
TEST(sdl_speaker, the_sound_card_opens_once_the_first_picture_is_out_or_at_the_first_tone) {
    offscreen_with_audio("dummy");
    {
        sdl::backend b;
        platform::install(&b);
        ASSERT_TRUE(b.open_window());
        display::reset_palette();
        display::clear_memory();
        display::write(3, 4, 12);
        EXPECT_EQ(b.sound.device, 0u) << "opened before the first picture";
        b.wait_until(b.ticks() + 1);
        EXPECT_EQ(b.screen.presents, 1);
        EXPECT_NE(b.sound.device, 0u);
    }
    {
        sdl::backend b;
        platform::install(&b);
        ASSERT_TRUE(b.open_window());
        speaker::sound(440);
        ASSERT_NE(b.sound.device, 0u);
        EXPECT_EQ(b.sound.wave.queue[(b.sound.wave.head + b.sound.wave.count - 1) % sdl::square_wave::capacity].hz, 440);
        speaker::nosound();
    }
}

TEST(sdl_speaker, without_a_sound_device_the_game_runs_silently) {
    // No SDL driver has this name, so audio cannot start, yet the window must still open and the
    // speaker calls must still work.
    offscreen_with_audio("no-such-driver");
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    EXPECT_EQ(b.sound.device, 0u);
    speaker::sound(440);
    b.wait_until(b.ticks() + 1);
    speaker::nosound();
    EXPECT_EQ(b.frequency, 0);
}

TEST(sdl_speaker, a_silent_speaker_rests_its_thread_and_the_next_tone_wakes_it_on_its_tick) {
    offscreen_with_audio("dummy");
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    b.wait_until(b.ticks() + 1);
    ASSERT_NE(b.sound.device, 0u);
    // A tone held for longer than the rest delay keeps the thread going.
    speaker::sound(440);
    std::int64_t t = b.ticks();
    b.wait_until(t + 25);
    EXPECT_FALSE(b.sound.resting);
    speaker::nosound();
    b.wait_until(b.ticks() + 25);
    ASSERT_TRUE(b.sound.resting);
    std::int64_t rendered = b.sound.wave.rendered;
    b.wait_until(b.ticks() + 3);
    EXPECT_EQ(b.sound.wave.rendered, rendered) << "the callback ran while resting";

    // The tone after the rest sounds at its tick's place plus the usual latency.
    t = b.ticks() + 1;
    b.wait_until(t);
    speaker::sound(880);
    EXPECT_FALSE(b.sound.resting);
    std::int64_t at = b.sound.wave.queue[(b.sound.wave.head + b.sound.wave.count - 1) % sdl::square_wave::capacity].at;
    std::int64_t lead = at - b.sound.wave.rendered;
    EXPECT_GE(lead, 0);
    EXPECT_LE(lead, b.sound.sync.latency);
    EXPECT_GE(lead, b.sound.sync.latency - b.sound.sync.rate / 50) << "the tone's place is not its tick's";
    b.wait_until(t + 3);
    EXPECT_GT(b.sound.wave.rendered, at) << "the callback did not wake";
    EXPECT_EQ(b.sound.wave.hz, 880);
}

}  // namespace
#endif

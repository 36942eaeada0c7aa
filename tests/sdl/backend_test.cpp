// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#ifdef MARVOLAN_HAVE_SDL
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/tick_clock.h"

namespace {

// A window nobody sees: SDL's offscreen driver, chosen on purpose.
struct sdl_backend : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);  // no GL driver in the way
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        unsetenv("MARVOLAN_MOUSE");
    }
};

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

TEST_F(sdl_backend, waits_end_at_their_tick_boundary_and_sleep_meanwhile) {
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    double cpu0 = cpu_seconds();
    std::int64_t wall0 = b.now_us(), worst = 0;
    for (int i = 0; i < 20; ++i) {
        // Frames keep changing, as in an animation: presents happen inside the waits.
        display::write(i, 0, i % 16);
        std::int64_t t = b.ticks() + 1;
        b.wait_until(t);
        std::int64_t late = b.now_us() - tick_clock::tick_start(t);
        EXPECT_GE(late, 0);
        worst = std::max(worst, late);
    }
    double cpu = cpu_seconds() - cpu0, wall = static_cast<double>(b.now_us() - wall0) / 1e6;
    RecordProperty("worst_wake_us", static_cast<int>(worst));
    RecordProperty("cpu_per_wall_percent", static_cast<int>(100 * cpu / wall));
    EXPECT_LT(cpu, 0.25 * wall) << "the waits spin";
    // A tick already reached returns at once.
    std::int64_t now = b.ticks();
    b.wait_until(now - 5);
    EXPECT_EQ(b.ticks(), now);
}

TEST_F(sdl_backend, idle_sleeps_to_the_next_tick_unless_input_comes_first) {
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    keyboard::clear();
    std::int64_t t = b.ticks() + 1;
    b.wait_until(t);
    b.idle();
    EXPECT_GE(b.ticks(), t + 1);
    EXPECT_EQ(keyboard::waiting(), 0);

    b.wait_until(t + 3);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strcpy(e.text.text, "q");
    SDL_PushEvent(&e);
    b.idle();
    EXPECT_EQ(b.ticks(), t + 3) << "idle did not wake for the key";
    ASSERT_EQ(keyboard::waiting(), 1);
    EXPECT_EQ(keyboard::getch(), 'q');
}

TEST_F(sdl_backend, presents_at_most_once_a_refresh_and_a_held_frame_by_the_next_wait) {
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    // A game that changes the frame on every poll.
    int before = b.screen.presents;
    std::int64_t start = b.now_us();
    for (int n = 0; b.now_us() - start < 200000; ++n) {
        display::write(n % 640, 10, (n % 640 + n / 640 + 1) % 16);  // a new colour each pass
        b.pump();
    }
    int shown = b.screen.presents - before;
    EXPECT_LE(shown, 200000 / b.screen.frame_us + 2);
    EXPECT_GE(shown, 2);

    // A change made just after a present is held back, then shown in time by the next wait.
    sdl::present(b.screen, b.now_us());
    std::int64_t shown_at = b.screen.last_present_us;
    display::write(5, 5, 9);
    b.pump();
    EXPECT_NE(b.screen.shown_generation, display::generation);
    b.wait_until(b.ticks() + 2);
    EXPECT_EQ(b.screen.shown_generation, display::generation);
    std::int64_t gap = b.screen.last_present_us - shown_at;
    EXPECT_GE(gap, b.screen.frame_us);
    EXPECT_LT(gap, b.screen.frame_us + 20000) << "the held frame waited for the end of the sleep";
    // Nothing new: no further presents.
    int now_presents = b.screen.presents;
    b.wait_until(b.ticks() + 2);
    EXPECT_EQ(b.screen.presents, now_presents);
}

// The window shows nothing until the game has drawn: the screen the graphics
// start-up clears is never presented, the first picture is.
TEST_F(sdl_backend, the_first_present_is_the_games_first_picture) {
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    display::reset_palette();
    display::clear_memory();
    b.wait_until(b.ticks() + 2);
    b.pump();
    EXPECT_EQ(b.screen.presents, 0) << "the cleared screen was presented";
    display::write(3, 4, 12);
    b.wait_until(b.ticks() + 1);
    EXPECT_EQ(b.screen.presents, 1);
    EXPECT_EQ(b.screen.shown_generation, display::generation);
}

TEST_F(sdl_backend, knows_its_program_its_mouse_and_the_time) {
    sdl::backend b;
    EXPECT_EQ(b.program_path("marvolan"), std::filesystem::read_symlink("/proc/self/exe").string());
    EXPECT_TRUE(b.mouse_attached());
    setenv("MARVOLAN_MOUSE", "0", 1);
    sdl::backend without;
    EXPECT_FALSE(without.mouse_attached());
    setenv("MARVOLAN_MOUSE", "1", 1);
    sdl::backend with;
    EXPECT_TRUE(with.mouse_attached());
    std::int64_t t = b.time_of_day();
    EXPECT_LE(std::llabs(t - static_cast<std::int64_t>(std::time(nullptr))), 1);
}

}  // namespace
#endif

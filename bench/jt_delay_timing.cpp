// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-timing MS RUNS: how late jt_delay(MS) returns on the window back
// end, against the tick boundary it waits for (the first boundary of the
// 18.2065 Hz clock, started with the back end, at or past the end the game
// computes). Prints one line per run: the lateness in microseconds. Each run
// starts at a random phase of the tick. Opens the window when a display is
// there, so that waits take the game's own path through SDL's event wait.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "base/timing.h"
#include "platform/backend.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/tick_clock.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: marvolan-timing MILLISECONDS RUNS\n", stderr);
        return 2;
    }
    const long ms = std::atol(argv[1]);
    const int runs = std::atoi(argv[2]);
    sdl::backend b;
    platform::install(&b);
    if (std::getenv("DISPLAY") && !b.open_window()) std::fputs("marvolan-timing: no window, plain sleeps\n", stderr);
    std::mt19937 rng(std::random_device{}());
    for (int r = 0; r < runs; ++r) {
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 60000));
        const double start_tick = static_cast<double>(rt::clock());
        jt_delay(ms);
        const std::int64_t back_us = b.now_us();
        // The end jt_delay computes, in the game's 18.2 ticks a second.
        const double end_tick = tick_clock::delay_end_tick(start_tick, static_cast<double>(ms));
        const std::int64_t ideal_us = tick_clock::tick_start(static_cast<std::int64_t>(std::ceil(end_tick)));
        std::printf("%lld\n", static_cast<long long>(back_us - ideal_us));
        std::fflush(stdout);
    }
    b.shut_down();
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The PC's clock: the timer chip's 1193182 Hz divided by 65536, in whole
// ticks from microseconds of a monotonic clock. Integers only, so nothing
// drifts however long it runs. Every back end with a real clock counts its
// ticks here; the game itself computes with the rounded 18.2 a second.
#pragma once
#include <cstdint>

namespace tick_clock {

// The rate as the program computes with it (delays, the answer timer).
constexpr double game_ticks_per_second = 18.2;

// The tick at or past which jt_delay(millisec) started at `start_tick` ends
// (not a whole number: the wait lasts to the first whole tick at or past it).
constexpr double delay_end_tick(double start_tick, double millisec) {
    return (start_tick * 1000 / game_ticks_per_second + millisec) * game_ticks_per_second / 1000;
}

// A clock reading in hundredths of a second, truncated, as the answer timer takes it.
constexpr long hundredths(long ticks) { return static_cast<long>(ticks * 100 / game_ticks_per_second); }

constexpr std::int64_t pit_hz = 1193182;
constexpr std::int64_t pit_divisor = 65536;

// 1193182 / 65536 ticks a second is 596591 ticks in 32768 seconds.
constexpr std::int64_t ticks_per_period = 596591;
constexpr std::int64_t period_us = 32768LL * 1000000;
static_assert(ticks_per_period * pit_divisor == pit_hz * 32768);

// Whole ticks reached at `us` microseconds (us >= 0). Split by periods so
// the products stay far inside 64 bits for centuries.
constexpr std::int64_t tick_at(std::int64_t us) {
    return us / period_us * ticks_per_period + us % period_us * ticks_per_period / period_us;
}

// The first microsecond at which the count is `tick` (tick >= 0).
constexpr std::int64_t tick_start(std::int64_t tick) {
    return tick / ticks_per_period * period_us +
           (tick % ticks_per_period * period_us + ticks_per_period - 1) / ticks_per_period;
}

// The first sample, at `rate` samples a second, at or after the start of `tick`.
constexpr std::int64_t tick_sample(std::int64_t tick, int rate) {
    const std::int64_t per_period = 32768LL * rate;  // samples in one period
    return tick / ticks_per_period * per_period +
           (tick % ticks_per_period * per_period + ticks_per_period - 1) / ticks_per_period;
}

// Samples elapsed at `us` microseconds.
constexpr std::int64_t us_sample(std::int64_t us, int rate) {
    return us / 1000000 * rate + us % 1000000 * rate / 1000000;
}

}  // namespace tick_clock

// The PC's clock in whole ticks, 1193182 / 65536 a second, from microseconds
// of a monotonic clock. Integers only, so nothing drifts however long it runs.
// Nothing here depends on SDL.
#pragma once
#include <cstdint>

namespace sdl {

// 1193182 / 65536 ticks a second is 596591 ticks in 32768 seconds.
constexpr std::int64_t ticks_per_period = 596591;
constexpr std::int64_t period_us = 32768LL * 1000000;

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

}  // namespace sdl

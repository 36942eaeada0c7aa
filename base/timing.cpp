// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "base/timing.h"

#include <cmath>

#include "platform/runtime.h"
#include "platform/tick_clock.h"

void jt_delay(long millisec) {
    if (millisec <= 0) return;
    double start_tick = rt::clock();
    double end_tick = tick_clock::delay_end_tick(start_tick, millisec);
    // The clock only moves in whole ticks: sleep to the first one at or past the end.
    while (rt::clock() < end_tick) rt::wait_for_tick(static_cast<long>(std::ceil(end_tick)));
}

float jtrand(float upto) {
    int r = rt::rand();
    return static_cast<float>(static_cast<float>(r) / 32767.0 * upto);
}

void randomize() { rt::srand(static_cast<unsigned>(rt::time()) & 0xFFFFu); }

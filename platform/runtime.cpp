// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/runtime.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/os.h"

namespace rt {
namespace {
std::uint32_t state = 1;
}

long clock() { return static_cast<long>(platform::current().ticks()); }

long time() { return static_cast<long>(platform::current().time_of_day()); }

void srand(unsigned seed) { state = seed; }

int rand() {
    state = state * 22695477u + 1u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

void setcbrk(int) {}

unsigned stackavail() {
    // Distance from here to the bottom of the stack limit, roughly.
    unsigned long limit = os::stack_limit();
    return static_cast<unsigned>(limit > 0xFFFFFFFFu ? 0xFFFFFFFFu : limit);
}

unsigned long farcoreleft() { return os::free_memory(); }

void abort() {
    std::fputs("Abnormal program termination\n", stderr);
    std::exit(3);
}

}  // namespace rt

namespace rt {
void wait_for_tick(long tick) { platform::current().wait_until(tick); }
void waiting_for_input() { platform::current().waits_for_input(); }
}  // namespace rt

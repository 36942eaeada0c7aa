// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/runtime.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/backend.h"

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
    rlimit rl{};
    if (getrlimit(RLIMIT_STACK, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return 64000;
    return static_cast<unsigned>(rl.rlim_cur > 0xFFFFFFFFu ? 0xFFFFFFFFu : rl.rlim_cur);
}

unsigned long farcoreleft() {
    long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<unsigned long>(pages) * static_cast<unsigned long>(size) : 0;
}

void abort() {
    std::fputs("Abnormal program termination\n", stderr);
    std::exit(3);
}

}  // namespace rt

namespace rt {
void wait_for_tick(long tick) { platform::current().wait_until(tick); }
}  // namespace rt

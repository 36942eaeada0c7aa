// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The old C runtime's services that the program leans on: the clock-tick
// counter, the time of day, the pseudo-random generator, the break flag.
#pragma once

namespace rt {

long clock();  // clock ticks since the program started
long time();   // time of day, seconds

// Portable generator so a replay gives the same game everywhere.
constexpr int rand_max = 0x7FFF;
void srand(unsigned seed);
int rand();

void setcbrk(int value);  // Ctrl-Break checking; nothing to do here

// Free stack and heap, for the memory report.
unsigned stackavail();
unsigned long farcoreleft();

// The runtime's abort(): message, then exit code 3.
[[noreturn]] void abort();

}  // namespace rt

namespace rt {
// Returns once the clock-tick count has reached `tick`, sleeping meanwhile.
void wait_for_tick(long tick);
// Until the next key or mouse input, nothing the program shows or sounds
// changes by the clock alone: it only waits for input.
void waiting_for_input();
}  // namespace rt

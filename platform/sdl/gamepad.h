// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Gamepads as the keyboard: the d-pad and the left stick are the arrow keys,
// held ones repeating as a held key does; south (A) and Start are Return,
// east (B) is Escape. Keystrokes go into the same buffer as the keyboard's.
// The repeat and dead-zone rules here need no SDL.
#pragma once
#include <cstdint>

namespace sdl {

// One direction held, from the d-pad or the stick, and its repeat.
struct held_direction {
    int key = 0;  // SDL_Keycode of the arrow, 0 when none is held
    std::int64_t next_us = 0;
};
constexpr std::int64_t repeat_delay_us = 500000;  // as a keyboard's typematic defaults
constexpr std::int64_t repeat_every_us = 33333;

// A change of the held arrow at `now_us`: true when it is a new press.
bool hold(held_direction& h, int key, std::int64_t now_us);
// Repeats due by `now_us` (at most a few: a late wake does not flood the buffer).
int repeats_due(held_direction& h, std::int64_t now_us);

// The arrow a stick position gives, with a dead zone about the centre and a
// little hysteresis so that a stick resting at the zone's edge does not chatter.
// Axis values are SDL's, -32768..32767; `held` the arrow held now on that axis
// (`negative`, `positive` the two arrows, 0 for none).
int stick_arrow(int value, int held, int negative, int positive);

}  // namespace sdl

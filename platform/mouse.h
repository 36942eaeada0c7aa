// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The mouse driver: reset with presence, press counts, motion counters.
#pragma once

namespace mouse {

// Function 00h: -1 (FFFFh) when a driver is installed, else 0. Clears counters.
int reset();
// Function 05h: presses of `button` (0 left, 1 right, 2 middle) since it was
// last asked; asking clears the count.
int presses(int button);
// Function 0Bh: signed motion in mickeys since the last read; reading clears.
void motion(int& dx, int& dy);

// Back end side.
void press(int button);
void move(int dx, int dy);

}  // namespace mouse

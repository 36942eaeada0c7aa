// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/mouse.h"

#include "platform/backend.h"
#include "platform/game_events.h"

namespace mouse {
namespace {
// Gathers presses and motion between the program's reads: press() and move() add to the counters,
// while presses() and motion() pump the back end first, then hand over what has built up and zero
// it.
int press_count[3];
int mx, my;
}

int reset() {
    press_count[0] = press_count[1] = press_count[2] = 0;
    mx = my = 0;
    return platform::current().mouse_attached() ? -1 : 0;
}

int presses(int button) {
    if (button < 0 || button > 2) return 0;
    platform::current().pump();
    int n = press_count[button];
    press_count[button] = 0;
    return n;
}

void motion(int& dx, int& dy) {
    platform::current().pump();
    dx = mx;
    dy = my;
    mx = my = 0;
}

void press(int button) {
    game_events::press(button);
    // A count stays at 32767 once there; other button numbers are reported but not counted.
    if (button >= 0 && button <= 2 && press_count[button] < 0x7FFF) ++press_count[button];
}

void move(int dx, int dy) {
    game_events::move(dx, dy);
    // The driver's counters are 16-bit; keep them from wrapping.
    auto clamp = [](long v) { return static_cast<int>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    // From 32760, a move of 20 gives 32767 and the other 13 are dropped.
    mx = clamp(static_cast<long>(mx) + dx);
    my = clamp(static_cast<long>(my) + dy);
}

}  // namespace mouse

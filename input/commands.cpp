// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "input/commands.h"

#include "base/timing.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

// Turns a key or mouse action into at most one command a call. A key that maps to a command
// returns at once; otherwise the mouse is read, if flush_commands has found one.
int mouse_present = 0;

void flush_commands() {
    while (keyboard::kbhit()) keyboard::getch();
    mouse_present = 0;
    if (mouse::reset() == -1) mouse_present = 1;
}

command get_command(char* character) {
    static int was_moving = 0;

    if (character) *character = 0;
    if (keyboard::kbhit()) {
        int key = keyboard::getch();
        // A 0 announces an extended key, whose scan code is the next read.
        if (key == 0) {
            switch (keyboard::getch()) {
            case 80: return Up;
            case 72: return Down;
            case 75: return Left;
            case 77: return Right;
            }
        } else if (key == 27) {
            return Exit;
        } else if (key == 13) {
            return Enter;
        } else if (key >= 32 && key <= 126 && character) {
            *character = static_cast<char>(key);
        }
    }
    if (!mouse_present) return None;

    command taken = None;
    if (mouse::presses(0) != 0) taken = Enter;
    if (mouse::presses(1) != 0) taken = Exit;

    if (was_moving) {
        jt_delay(170);
        was_moving = 0;
    }
    // Only motion inside the short window counts: a speed threshold.
    int dx = 0, dy = 0;
    // This first reading is overwritten by the one after the delay, and only that is compared.
    mouse::motion(dx, dy);
    jt_delay(25);
    mouse::motion(dx, dy);
    auto moved = [&](command c) {
        taken = c;
        was_moving = 1;
    };
    // Later tests win: dx 6 with dy 6 gives Right, and motion overrides a button press.
    if (dy < -4) moved(Down);
    if (dy > 4) moved(Up);
    if (dx < -4) moved(Left);
    if (dx > 4) moved(Right);
    return taken;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The BIOS keyboard buffer: 15 keystrokes, read as the console reads them.
#pragma once

namespace keyboard {

constexpr int capacity = 15;

// A key is waiting. Every call is a poll: an idle loop of them lets the back
// end sleep.
int kbhit();
// Next key without echo; an extended key gives 0 and then its scan code.
// Only called after kbhit() said a key is waiting.
int getch();

// Back end side. ascii 0 marks an extended key with its scan code.
// Returns false when the buffer is full and the key is lost.
bool push(unsigned char ascii, unsigned char scan);
void clear();
int waiting();  // keystrokes in the buffer

// Scan codes of the extended keys the game and scripts know.
namespace scan {
constexpr unsigned char up = 72, down = 80, left = 75, right = 77, home = 71, end = 79;
constexpr unsigned char page_up = 73, page_down = 81, insert = 82, del = 83;
constexpr unsigned char f1 = 59;  // F1..F10 are 59..68
constexpr unsigned char f11 = 133, f12 = 134;
}  // namespace scan

}  // namespace keyboard

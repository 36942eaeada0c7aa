// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The words on the screen, for a back end that tells them another way (a
// screen reader): every string the graphics library writes, each where it
// starts on the screen, until a bar or a cleared screen covers its start.
// Strings written side by side on one line (a window's letters one by one,
// a label and its number) read as one phrase, and so do a window's lines.
// Kept only while a back end asks for them; drawing is the same either way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace screen_text {

struct phrase {
    int x = 0, y = 0;  // where its first string starts on the screen
    int right = 0;     // where its widest line ends
    std::string text;  // UTF-8
    bool marked = false;  // its first string was written while marking
};

void keep(bool on);
// Strings written from now until marking(false) are marked: a back end tells
// the pack's words (a question and its answers) from the game's so.
void marking(bool on);
// What the screen says now, in the order it was first written, and a count
// that changes whenever that does.
std::vector<phrase> shown();
std::uint64_t generation();

// For the graphics library: a string written from (x, y) on the screen,
// `width` x `height` pixels; a box of the screen filled; the screen cleared.
void written(int x, int y, int width, int height, const char* s);
void covered(int x0, int y0, int x1, int y1);
void cleared();

}  // namespace screen_text

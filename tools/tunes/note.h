// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Note names of the tune sources: C5, F#4, Bb3 ... in equal temperament, A4 = 440 Hz.
#pragma once
#include <string>

// Hertz rounded to the nearest whole number, or -1 when `name` is not a note.
int note_frequency(const std::string& name);

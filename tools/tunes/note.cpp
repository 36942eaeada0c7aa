// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "tools/tunes/note.h"

#include <cmath>

int note_frequency(const std::string& name) {
    // Semitones above C of the letters A to G.
    static const int letter_step[7] = {9, 11, 0, 2, 4, 5, 7};
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return -1;
    int semitone = letter_step[name[0] - 'A'];
    std::size_t p = 1;
    if (name[p] == '#') {
        ++semitone;
        ++p;
    } else if (name[p] == 'b') {
        --semitone;
        ++p;
    }
    if (p + 1 != name.size() || name[p] < '0' || name[p] > '8') return -1;
    int midi = 12 * (name[p] - '0' + 1) + semitone;
    return static_cast<int>(std::lround(440.0 * std::pow(2.0, (midi - 69) / 12.0)));
}

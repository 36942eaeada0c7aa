// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Graphics mode itself.
#pragma once

class screen {
public:
    screen();
    ~screen();
    void set_palette();
};

// Back to text mode; harmless when graphics mode is not open.
void close_screen();

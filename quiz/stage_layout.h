// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Where the stage screen puts its question and answer windows. The game, the
// pack tool's fit check and preview, the fuzz targets and the tests all take
// the windows from here.
#pragma once

struct window_box {
    int left, top, width, height;
};

constexpr window_box question_window{0, 70, 610, 100};
// Answer window n, 0 to 3 from the top.
constexpr window_box answer_window(int n) { return {40, 180 + 60 * n, 470, 50}; }

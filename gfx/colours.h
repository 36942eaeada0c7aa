// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The program's 16 colours, by palette index.
#pragma once

enum w_colours {
    w_black,
    w_deep_red_purple,
    w_mid_green,
    w_kharki,
    w_deep_blue,
    w_dark_lilac,
    w_blue_grey,
    w_dark_grey,
    w_light_grey,
    w_red,
    w_light_green,
    w_yellow,
    w_blue,
    w_magenta,
    w_light_blue,
    w_white
};

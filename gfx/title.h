// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once

// The product title at the top left of every full screen: SMALL font at
// 300/100, left and top justified, in white.
void draw_title();

// A screen's own heading under the title: 250/100, centred on 45% of the
// screen's width at y 25, in light grey. Leaves left and top justification.
void draw_screen_heading(const char* heading);

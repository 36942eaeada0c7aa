// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Delays and random numbers, in the clock ticks and the generator of the
// platform layer.
#pragma once

void jt_delay(long millisec);
float jtrand(float upto);
void randomize();

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once

// Fills pos[0] to pos[n - 1] with a random ordering of 0 to n - 1.
void random_order(int n, int* pos);

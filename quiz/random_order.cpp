// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "quiz/random_order.h"

#include "base/timing.h"

void random_order(int n, int* pos) {
    for (int p = 0; p < n; ++p) pos[p] = -1;
    for (int i = 0; i < n; ++i) {
        int c = static_cast<int>(jtrand(static_cast<float>((n - i) - 0.01)));
        // i goes to the (c + 1)-th entry still free.
        for (int p = 0; p < n; ++p) {
            if (pos[p] != -1) continue;
            if (c == 0) pos[p] = i;
            --c;
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The mickey rule: pointer motion in window units to mouse-driver mickeys,
// for every back end with a real pointer. Window units become game pixels
// through the current scale, and what is left over of a pixel is kept for
// the next move.
#pragma once
#include <cstdint>

namespace mouse {

struct mickey_counter {
    std::int64_t rest_x = 0, rest_y = 0;  // in window units times the ratio's numerator
};

// `num` / `den` game pixels per window unit (output pixels per window unit
// over the integer scale). 8 mickeys are 8 pixels across and 8 pixels down is
// 16 mickeys, as on a VGA mouse driver.
inline void to_mickeys(mickey_counter& m, int dx, int dy, int num_x, int den_x, int num_y, int den_y, int& mx,
                       int& my) {
    if (num_x <= 0 || den_x <= 0 || num_y <= 0 || den_y <= 0) {
        mx = my = 0;
        return;
    }
    m.rest_x += static_cast<std::int64_t>(dx) * num_x;
    m.rest_y += static_cast<std::int64_t>(dy) * num_y;
    std::int64_t px = m.rest_x / den_x, py = m.rest_y / den_y;
    m.rest_x -= px * den_x;
    m.rest_y -= py * den_y;
    mx = static_cast<int>(px);
    my = static_cast<int>(py * 2);
}

}  // namespace mouse

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What the page (page.js) asks of the module so that it keeps no rule of its
// own: the key table and the mickey rule. Exported under these C names, so
// the page calls Module._marvolan_key_table() and Module._marvolan_mickeys().
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "platform/key_names.h"
#include "platform/mickeys.h"

extern "C" {

// The named keys as JSON, keyed by KeyboardEvent.key: {"Enter":[13,28],...},
// [ascii, scan] as the BIOS gives them (ascii 0 for an extended key). A key
// that is not in it and is one printable character (32 to 126) is [code, 0].
// The page reads it once with UTF8ToString.
EMSCRIPTEN_KEEPALIVE const char* marvolan_key_table() {
    static const std::string json = [] {
        std::string s = "{";
        for (const keyboard::named_key& k : keyboard::named_keys()) {
            if (s.size() > 1) s += ",";
            s += "\"" + std::string(k.browser) + "\":[" + std::to_string(k.key.ascii) + "," +
                 std::to_string(k.key.scan) + "]";
        }
        return s + "}";
    }();
    return json.c_str();
}

// Pointer motion to mickeys by the one rule (platform/mickeys.h), keeping
// what is left of a pixel for the next call. dx, dy are in the page's units
// (device pixels); num / den game pixels per unit across and down (640 over
// the canvas's width in device pixels). Gives the mickeys packed as two
// signed 16-bit numbers: mx = (r << 16) >> 16, my = r >> 16.
EMSCRIPTEN_KEEPALIVE int marvolan_mickeys(int dx, int dy, int num_x, int den_x, int num_y, int den_y) {
    static mouse::mickey_counter counter;
    int mx = 0, my = 0;
    mouse::to_mickeys(counter, dx, dy, num_x, den_x, num_y, den_y, mx, my);
    mx = std::clamp(mx, -32768, 32767);
    my = std::clamp(my, -32768, 32767);
    return static_cast<int>((static_cast<unsigned>(my) << 16) | (static_cast<unsigned>(mx) & 0xFFFFu));
}

}  // extern "C"

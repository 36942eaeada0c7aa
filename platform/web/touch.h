// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Taps on the page made into the keys a player would press: the hand is found
// in display memory, so a tap on a menu line or an answer moves it there with
// arrow keys and chooses with Return, through the same keyboard buffer.
#pragma once
#include <cstdint>
#include <string>

#include "platform/key_names.h"

namespace web {

// A 50 x 50 sprite as the game draws it: colour 0 is transparent.
struct sprite {
    bool loaded = false;
    std::uint8_t colour[50][50]{};  // [y][x]
};
sprite read_sprite(const std::string& bmp_file);

// What a tap can do on the screen shown now.
enum class touch_screen {
    other,     // logo, intro, score table, help: a tap is Return
    busy,      // the game writing, judging or waiting: a tap does nothing
    menu,      // the front menu's hand
    go,        // the hand on the go button
    answers,   // the hand beside an answer (or the pass button)
    initials,  // the initials box: the page opens the device's keyboard
};

struct touch_view {
    touch_screen screen = touch_screen::other;
    int entry = 0;    // where the hand is, from 1
    int entries = 0;  // how many entries its column has
};

struct touch_sprites {
    sprite hand, pass;
};

touch_view look(const touch_sprites& s);

// A view as one number, as the page keeps it: screen | entry << 8 | entries << 16.
inline int packed(const touch_view& v) { return static_cast<int>(v.screen) | v.entry << 8 | v.entries << 16; }

// The keys for a tap at game pixel (x, y), as the keyboard buffer takes
// them; at most 5, none when the tap means nothing.
struct touch_keys {
    int count = 0;
    keyboard::keystroke key[5]{};
};
touch_keys keys_for_tap(const touch_view& v, int x, int y);

}  // namespace web

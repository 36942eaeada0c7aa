// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/web/touch.h"

#include <cstdio>

#include "platform/display.h"

namespace web {

namespace {

// Where the game puts its hand: the front menu's column, the go button and
// the answer column (whose fifth entry is the pass button).
constexpr int menu_x = 310, menu_y = 105, menu_gap = 50, menu_entries = 4;
constexpr int go_x = 585, go_y = 15;
constexpr int answer_x = 585, answer_y = 195, answer_gap = 60, answers = 4;
constexpr int pass_x = 560, pass_y = 420;
// A tap on an answer window or anywhere across its row, 50 high with 10 between.
constexpr int answer_row_top = 180, pass_row_left = 530;

constexpr unsigned char blue_grey = 6, dark_grey = 7;

int pixel(int x, int y) { return display::memory[y][x] & 15; }

// Every opaque pixel of the sprite, from row `first_row` down, is on the screen at (x, y).
bool shown_at(const sprite& s, int x, int y, int first_row = 0) {
    if (!s.loaded) return false;
    bool any = false;
    for (int r = first_row; r < 50 && y + r < display::height; ++r)
        for (int c = 0; c < 50 && x + c < display::width; ++c) {
            int want = s.colour[r][c];
            if (!want) continue;
            if (pixel(x + c, y + r) != want) return false;
            any = true;
        }
    return any;
}

// The initials box and the strip of its cursor.
bool initials_shown() {
    for (int x : {220, 399})
        for (int y : {300, 396})
            if (pixel(x, y) != blue_grey) return false;
    int lit = 0;
    for (int x = 220; x <= 400; ++x) {
        int c = pixel(x, 409);
        if (c != 0 && c != 15) return false;
        lit += c == 15;
    }
    return lit >= 50;
}

// The four answer windows of the stage screen.
bool answer_windows_shown() {
    return pixel(40, 180) == dark_grey && pixel(509, 409) == dark_grey;
}

}  // namespace

sprite read_sprite(const std::string& bmp_file) {
    sprite s;
    std::FILE* f = std::fopen(bmp_file.c_str(), "rb");
    if (!f) return s;
    unsigned char bytes[1518];
    s.loaded = std::fread(bytes, 1, sizeof bytes, f) == sizeof bytes;
    std::fclose(f);
    if (!s.loaded) return s;
    // 4 bits a pixel, rows from the bottom, each padded to 28 bytes.
    for (int y = 0; y < 50; ++y) {
        const unsigned char* row = bytes + 118 + 28 * (49 - y);
        for (int x = 0; x < 50; ++x)
            s.colour[y][x] = static_cast<std::uint8_t>(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
    }
    return s;
}

touch_view look(const touch_sprites& s) {
    touch_view v;
    for (int e = 0; e < menu_entries; ++e)
        if (shown_at(s.hand, menu_x, menu_y + menu_gap * e)) return {touch_screen::menu, e + 1, menu_entries};
    if (shown_at(s.hand, go_x, go_y)) return {touch_screen::go, 1, 1};
    // Rows the fifth hand does not cover show whether the pass is offered.
    bool pass = shown_at(s.pass, pass_x, pass_y, answer_y + answer_gap * (answers - 1) + 50 - pass_y);
    for (int e = 0; e <= answers; ++e)
        if (shown_at(s.hand, answer_x, answer_y + answer_gap * e))
            return {touch_screen::answers, e + 1, pass || e == answers ? answers + 1 : answers};
    if (initials_shown()) v.screen = touch_screen::initials;
    else if (answer_windows_shown()) v.screen = touch_screen::busy;
    return v;
}

touch_keys keys_for_tap(const touch_view& v, int x, int y) {
    touch_keys k;
    auto press = [&k](const char* name) { k.key[k.count++] = keyboard::by_name(name).value_or(keyboard::keystroke{}); };
    int target = 0;
    switch (v.screen) {
    case touch_screen::other:
    case touch_screen::go:
        press("Return");
        return k;
    case touch_screen::busy:
    case touch_screen::initials:
        return k;
    case touch_screen::menu:
        if (y >= menu_y) target = (y - menu_y) / menu_gap + 1;
        break;
    case touch_screen::answers:
        if (y >= answer_row_top) target = (y - answer_row_top) / answer_gap + 1;
        if (target > answers) target = v.entries > answers && x >= pass_row_left ? answers + 1 : 0;
        break;
    }
    if (target < 1 || target > v.entries) return k;
    // Straight there, never round the wrap: the column's length may be unknown to the game's eye.
    for (int e = v.entry; e < target; ++e) press("Down");
    for (int e = v.entry; e > target; --e) press("Up");
    press("Return");
    return k;
}

}  // namespace web

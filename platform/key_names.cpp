// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/key_names.h"

#include "platform/keyboard.h"

namespace keyboard {

namespace {

// Translates key names into the keystrokes the program reads. One constant table serves both
// scripts and the browser, each matching its own name column, and a name not found there is tried
// as a single printable character. An unknown name yields an empty result, which callers must
// check.
constexpr unsigned char f(int n) { return static_cast<unsigned char>(scan::f1 + n - 1); }

// Extended keys carry ascii 0 and are told apart by scan code alone. F1 to F10 are computed from
// scan::f1, F10 being nine above it; F11 and F12 have constants of their own.
constexpr named_key table[] = {
    {"Return", "Enter", {13, 28}},
    {"Escape", "Escape", {27, 1}},
    {"Tab", "Tab", {9, 15}},
    {"Backspace", "Backspace", {8, 14}},
    {"Up", "ArrowUp", {0, scan::up}},
    {"Down", "ArrowDown", {0, scan::down}},
    {"Left", "ArrowLeft", {0, scan::left}},
    {"Right", "ArrowRight", {0, scan::right}},
    {"Home", "Home", {0, scan::home}},
    {"End", "End", {0, scan::end}},
    {"PageUp", "PageUp", {0, scan::page_up}},
    {"PageDown", "PageDown", {0, scan::page_down}},
    {"Insert", "Insert", {0, scan::insert}},
    {"Delete", "Delete", {0, scan::del}},
    {"F1", "F1", {0, f(1)}},
    {"F2", "F2", {0, f(2)}},
    {"F3", "F3", {0, f(3)}},
    {"F4", "F4", {0, f(4)}},
    {"F5", "F5", {0, f(5)}},
    {"F6", "F6", {0, f(6)}},
    {"F7", "F7", {0, f(7)}},
    {"F8", "F8", {0, f(8)}},
    {"F9", "F9", {0, f(9)}},
    {"F10", "F10", {0, f(10)}},
    {"F11", "F11", {0, scan::f11}},
    {"F12", "F12", {0, scan::f12}},
};

std::optional<keystroke> printable(std::string_view s) {
    if (s.size() == 1 && printable_key(s[0])) return keystroke{static_cast<unsigned char>(s[0]), 0};
    return std::nullopt;
}

}  // namespace

std::span<const named_key> named_keys() { return table; }

std::optional<keystroke> by_name(std::string_view name) {
    for (const named_key& k : table)
        if (k.name == name) return k.key;
    return std::nullopt;
}

std::optional<keystroke> by_script_name(std::string_view name) {
    // The order cannot hide a character, since every name in the table is longer than one.
    if (auto k = by_name(name)) return k;
    return printable(name);
}

// "Enter" finds the keystroke that scripts call "Return"; "Return" itself finds nothing here.
std::optional<keystroke> by_browser_key(std::string_view key) {
    for (const named_key& k : table)
        if (k.browser == key) return k.key;
    return printable(key);
}

}  // namespace keyboard

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The one table of named keys: the headless script's name, the browser's
// KeyboardEvent.key, and the keystroke the BIOS puts in the keyboard buffer
// (ascii 0 and a scan code for an extended key). The window back end finds a
// key by SDL's own name, which is the script's name for every key here; the
// browser page by KeyboardEvent.key, through the table the WebAssembly module
// exports (platform/web/page_exports.cpp). Printable characters are not in
// the table: they are their own ASCII code with no scan code.
#pragma once
#include <optional>
#include <span>
#include <string_view>

namespace keyboard {

struct keystroke {
    unsigned char ascii = 0, scan = 0;
};

struct named_key {
    std::string_view name;     // in scripts, and SDL_GetKeyName's
    std::string_view browser;  // KeyboardEvent.key
    keystroke key;
};

std::span<const named_key> named_keys();

// A character typed as itself: ASCII 32 to 126.
constexpr bool printable_key(char c) { return c >= 32 && c <= 126; }

// A named key of the table: "Return", "Up", "F5" ...
std::optional<keystroke> by_name(std::string_view name);
// A named key, or one printable character (32 to 126) as itself.
std::optional<keystroke> by_script_name(std::string_view name);
// A key by the browser's KeyboardEvent.key: a named key or one printable character.
std::optional<keystroke> by_browser_key(std::string_view key);

}  // namespace keyboard

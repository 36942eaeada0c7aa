// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Keys of the window to keystrokes of the BIOS keyboard buffer. Printable
// characters come only from text input, everything else only from key
// presses, so no key arrives twice.
#pragma once
#include <cstdint>

namespace sdl {

struct key_action {
    enum kind_t { ignore, keystroke, toggle_fullscreen } kind = ignore;
    unsigned char ascii = 0, scan = 0;
};

// A key press: `sym` an SDL_Keycode, `mod` its SDL_Keymod.
key_action key_for(std::int32_t sym, unsigned mod, bool repeat);

// Pushes the printable characters (32..126) of a text-input string; the
// bytes of other characters are dropped. Returns how many were pushed.
int push_text(const char* utf8);

}  // namespace sdl

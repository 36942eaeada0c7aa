// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/key_names.h"
#include "platform/keyboard.h"

namespace sdl {

key_action key_for(std::int32_t sym, unsigned mod, bool repeat) {
    key_action k;
    auto stroke = [&](unsigned char ascii, unsigned char scan) {
        k.kind = key_action::keystroke;
        k.ascii = ascii;
        k.scan = scan;
        return k;
    };
    bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (sym == SDLK_F11 || (enter && (mod & KMOD_ALT))) {
        if (!repeat) k.kind = key_action::toggle_fullscreen;
        return k;
    }
    // The keypad's arrows, when Num Lock is off.
    bool pad = !(mod & KMOD_NUM);
    namespace s = keyboard::scan;
    switch (sym) {
    case SDLK_KP_ENTER: return stroke(13, 28);
    case SDLK_KP_8: return pad ? stroke(0, s::up) : k;
    case SDLK_KP_2: return pad ? stroke(0, s::down) : k;
    case SDLK_KP_4: return pad ? stroke(0, s::left) : k;
    case SDLK_KP_6: return pad ? stroke(0, s::right) : k;
    case SDLK_KP_7: return pad ? stroke(0, s::home) : k;
    case SDLK_KP_1: return pad ? stroke(0, s::end) : k;
    default: break;
    }
    // SDL names every other key of the table as the table does. A printable
    // key's name is its character, which comes from text input instead.
    std::string_view name = SDL_GetKeyName(sym);
    if (name.size() > 1)
        if (std::optional<keyboard::keystroke> named = keyboard::by_name(name)) return stroke(named->ascii, named->scan);
    return k;
}

int push_text(const char* utf8) {
    int pushed = 0;
    for (const char* p = utf8; p && *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 32 && c <= 126 && keyboard::push(c, 0)) ++pushed;
    }
    return pushed;
}

}  // namespace sdl

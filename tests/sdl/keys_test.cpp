// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#ifdef MARVOLAN_HAVE_SDL
#include "platform/sdl/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/key_names.h"
#include "platform/keyboard.h"

namespace {

// Checks the translation from SDL keyboard input to the codes the game reads. Key presses go
// through key_for, which yields a keystroke, a fullscreen toggle or nothing, while typed
// characters go through push_text into the keyboard queue. Keeping the two paths apart means a
// letter or space is ignored as a key press and typed once, from its text.
TEST(sdl_keys, keys_give_the_bios_codes_and_printable_keys_come_only_from_text) {
    using k = sdl::key_action;
    struct {
        SDL_Keycode sym;
        unsigned mod;
        k::kind_t kind;
        // An ascii of 0 marks an extended key, known by its scan code alone. Keypad 2 is Down (0,
        // 80) with Num Lock off, but is ignored with it on, when it types a digit.
        unsigned char ascii, scan;
    } cases[] = {
        {SDLK_RETURN, 0, k::keystroke, 13, 28},  {SDLK_KP_ENTER, 0, k::keystroke, 13, 28},
        {SDLK_ESCAPE, 0, k::keystroke, 27, 1},   {SDLK_BACKSPACE, 0, k::keystroke, 8, 14},
        {SDLK_TAB, 0, k::keystroke, 9, 15},      {SDLK_UP, 0, k::keystroke, 0, 72},
        {SDLK_DOWN, 0, k::keystroke, 0, 80},     {SDLK_LEFT, 0, k::keystroke, 0, 75},
        {SDLK_RIGHT, 0, k::keystroke, 0, 77},    {SDLK_HOME, 0, k::keystroke, 0, 71},
        {SDLK_END, 0, k::keystroke, 0, 79},      {SDLK_F1, 0, k::keystroke, 0, 59},
        {SDLK_F10, 0, k::keystroke, 0, 68},      {SDLK_F12, 0, k::keystroke, 0, 134},
        {SDLK_KP_2, 0, k::keystroke, 0, 80},     {SDLK_KP_2, KMOD_NUM, k::ignore, 0, 0},
        {SDLK_F11, 0, k::toggle_fullscreen, 0, 0}, {SDLK_RETURN, KMOD_LALT, k::toggle_fullscreen, 0, 0},
        {SDLK_a, 0, k::ignore, 0, 0},            {SDLK_SPACE, KMOD_SHIFT, k::ignore, 0, 0},
        {SDLK_LSHIFT, 0, k::ignore, 0, 0},
    };
    for (auto& c : cases) {
        k a = sdl::key_for(c.sym, c.mod, false);
        EXPECT_EQ(a.kind, c.kind) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(a.ascii, c.ascii) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(a.scan, c.scan) << SDL_GetKeyName(c.sym);
    }
    // Holding F11 toggles once; a held arrow repeats like the BIOS's typematic.
    EXPECT_EQ(sdl::key_for(SDLK_F11, 0, true).kind, k::ignore);
    EXPECT_EQ(sdl::key_for(SDLK_DOWN, 0, true).kind, k::keystroke);
}

// The window finds the keys of the one table by SDL's names for them.
TEST(sdl_keys, every_named_key_of_the_table_comes_through_the_window) {
    for (const keyboard::named_key& n : keyboard::named_keys()) {
        SDL_Keycode sym = SDL_GetKeyFromName(std::string(n.name).c_str());
        ASSERT_NE(sym, SDLK_UNKNOWN) << n.name;
        sdl::key_action a = sdl::key_for(sym, 0, false);
        // F11 is in the table, yet the window keeps it for fullscreen, so its codes are not
        // compared.
        if (n.name == "F11") {
            EXPECT_EQ(a.kind, sdl::key_action::toggle_fullscreen);
            continue;
        }
        EXPECT_EQ(a.kind, sdl::key_action::keystroke) << n.name;
        EXPECT_EQ(a.ascii, n.key.ascii) << n.name;
        EXPECT_EQ(a.scan, n.key.scan) << n.name;
    }
}

TEST(sdl_keys, text_input_gives_only_printable_ascii) {
    keyboard::clear();
    // Space and '~' are the two ends of the accepted range. The Z also ends the \xa9 escape: a hex
    // digit in its place would be read as part of it.
    EXPECT_EQ(sdl::push_text("a~ \xc3\xa9Z\x7f"), 4);  // 'a', '~', ' ', 'Z'; not the e-acute nor DEL
    const char want[] = {'a', '~', ' ', 'Z'};
    // Stops the test on a short queue, so that getch below is not left waiting for a key.
    ASSERT_EQ(keyboard::waiting(), 4);
    for (char c : want) EXPECT_EQ(keyboard::getch(), c);
    keyboard::clear();
}

}  // namespace
#endif

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The back-end contract on the window back end, under SDL's dummy video and
// audio drivers: input comes as SDL events.
#ifdef MARVOLAN_HAVE_SDL
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "conformance/backend_conformance.h"
#include "platform/sdl/sdl_backend.h"

struct drivers {
    drivers() {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        SDL_setenv("SDL_RENDER_DRIVER", "software", 1);
        SDL_setenv("MARVOLAN_MOUSE", "", 1);  // a mouse, as when it is not set
    }
};

struct sdl_harness {
    static constexpr int slack = 2;  // a shared machine may wake a real clock late
    drivers d;
    sdl::backend sb;
    platform::backend& b = sb;
    sdl_harness() {
        platform::install(&sb);
        EXPECT_TRUE(sb.open_window());
    }
    ~sdl_harness() {
        sb.shut_down();
        platform::install(nullptr);
    }
    void key_arrives(const char* name) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDL_GetKeyFromName(name);
        SDL_PushEvent(&e);
    }
    void text_arrives(const char* s) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, s, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    void click_arrives(int button) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = button == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
        SDL_PushEvent(&e);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(sdl, backend_conformance, sdl_harness);

#endif

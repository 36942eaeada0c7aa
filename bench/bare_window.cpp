// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The floor for the window program's idle cost: a bare SDL2 window of the
// same size that wakes every 55 ms (one clock tick) and does nothing else.
// scripts/bench measures it side by side with the game.
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Size and place: beside the game's window, so that neither covers the other.
    int w = argc > 1 ? std::atoi(argv[1]) : 1280, h = argc > 2 ? std::atoi(argv[2]) : 960;
    int x = argc > 3 ? std::atoi(argv[3]) : SDL_WINDOWPOS_CENTERED, y = argc > 4 ? std::atoi(argv[4]) : SDL_WINDOWPOS_CENTERED;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL driver, as the game on a software path
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare window", x, y, w, h, 0);
    if (!window) return 1;
    if (SDL_Surface* s = SDL_GetWindowSurface(window)) {
        SDL_FillRect(s, nullptr, 0);
        SDL_UpdateWindowSurface(window);
    }
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 55) &&
            (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)))
            break;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

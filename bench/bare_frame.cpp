// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The floor for the window program's start-up: a bare SDL2 program that opens
// a window of the game's size, fills its surface once and presents it, then
// waits to be ended. scripts/bench times both from outside
// (marvolan-first-pixel), start by start, in the same run.
//   marvolan-bare-frame [WIDTH HEIGHT]
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
    int w = argc > 2 ? std::atoi(argv[1]) : 1280, h = argc > 2 ? std::atoi(argv[2]) : 960;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL driver, as the game on a software path
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("Bare frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return 1;
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 170));
    SDL_UpdateWindowSurface(window);
    for (;;) {
        SDL_Event e;
        if (SDL_WaitEvent(&e) &&
            (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)))
            break;
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The floor for the time bar's cost: a bare SDL2 window of the game's size
// that draws a 40 x 460 bar, used up from the top over 16 s and then full
// again, and presents the bar's rectangle through the window surface once a
// clock tick (18.2 a second). scripts/bench measures it side by side with the
// game and with the idle bare window.
//   marvolan-bare-bar [WIDTH HEIGHT [X Y]]
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    int w = argc > 2 ? std::atoi(argv[1]) : 1280, h = argc > 2 ? std::atoi(argv[2]) : 960;
    int x = argc > 4 ? std::atoi(argv[3]) : SDL_WINDOWPOS_CENTERED, y = argc > 4 ? std::atoi(argv[4]) : SDL_WINDOWPOS_CENTERED;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // no GL driver, as the game on a software path
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Bare bar", x, y, w, h, 0);
    if (!window) return 1;
    if (SDL_Surface* s = SDL_GetWindowSurface(window)) {
        SDL_FillRect(s, nullptr, 0);
        SDL_UpdateWindowSurface(window);
    }
    constexpr int bar_w = 40, bar_h = 460;
    const SDL_Rect bar{20, 340, bar_w, bar_h};
    // The PC's timer: 1193182 / 65536 ticks a second.
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto tick_time = [&](std::int64_t t) { return start + std::chrono::microseconds(t * 65536 * 1000000 / 1193182); };
    constexpr std::int64_t ticks_to_empty = 16 * 1193182 / 65536;
    for (std::int64_t tick = 1;; ++tick) {
        for (;;) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(tick_time(tick) - clock::now()).count();
            if (left <= 0) break;
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>(left)) &&
                (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE))) {
                SDL_DestroyWindow(window);
                SDL_Quit();
                return 0;
            }
        }
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (!s) return 1;
        int used = static_cast<int>(tick % ticks_to_empty * bar_h / ticks_to_empty);
        SDL_Rect empty{bar.x, bar.y, bar_w, used}, left{bar.x, bar.y + used, bar_w, bar_h - used};
        SDL_FillRect(s, &empty, SDL_MapRGB(s->format, 0, 0, 0));
        SDL_FillRect(s, &left, SDL_MapRGB(s->format, 243, 0, 0));
        SDL_UpdateWindowSurfaceRects(window, &bar, 1);
    }
}

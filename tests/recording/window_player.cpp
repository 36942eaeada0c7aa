// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-window-player: the window game, recording as MARVOLAN_RECORD makes
// it, with a headless script's input sent to its window as SDL events at the
// script's ticks of the real clock (shots are left out; the script's end, or
// five seconds after its last event, closes the window).
//
//   marvolan-window-player SCRIPT RECORDING [--mouse]
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/os.h"
#include "platform/recording.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/tick_clock.h"
#include "shell/entry.h"

namespace {

struct timed {
    std::int64_t tick;
    SDL_Event event;
};

std::vector<timed> events_of(const std::string& path) {
    std::vector<timed> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string tick, kind;
        if (!(w >> tick >> kind) || tick[0] == '#') continue;
        timed t{std::stoll(tick), SDL_Event{}};
        SDL_Event& e = t.event;
        if (kind == "key") {
            std::string name;
            w >> name;
            if (name.size() == 1) {
                e.type = SDL_TEXTINPUT;
                std::strncpy(e.text.text, name.c_str(), sizeof e.text.text - 1);
            } else {
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
            }
        } else if (kind == "text") {
            std::string rest;
            std::getline(w, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            e.type = SDL_TEXTINPUT;
            std::strncpy(e.text.text, rest.c_str(), sizeof e.text.text - 1);
        } else if (kind == "click") {
            std::string b;
            w >> b;
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = b == "right" ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
        } else if (kind == "move") {
            e.type = SDL_MOUSEMOTION;
            w >> e.motion.xrel >> e.motion.yrel;
        } else if (kind == "close") {
            e.type = SDL_QUIT;
        } else {
            continue;
        }
        out.push_back(t);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: marvolan-window-player SCRIPT RECORDING [--mouse]\n", stderr);
        return 2;
    }
    std::vector<timed> script = events_of(argv[1]);
    timed last{script.empty() ? 0 : script.back().tick + 91, SDL_Event{}};
    last.event.type = SDL_QUIT;
    script.push_back(last);

    sdl::backend b;
    b.has_mouse = argc > 3 && std::string(argv[3]) == "--mouse";
    recording::recorder rec(b);
    rec.file = os::absolute(argv[2]);
    platform::install(&rec);
    std::thread feeder([&b, script]() {
        for (const timed& t : script) {
            // A little into the tick, as a key pressed then would come.
            std::int64_t at = tick_clock::tick_start(t.tick) + 5000;
            std::int64_t now = b.now_us();
            if (at > now) std::this_thread::sleep_for(std::chrono::microseconds(at - now));
            SDL_Event e = t.event;
            SDL_PushEvent(&e);
        }
    });
    feeder.detach();
    char name[] = "marvolan";
    char* args[] = {name, nullptr};
    int code = marvolan_main(1, args);
    rec.finish(code);
    return code;
}

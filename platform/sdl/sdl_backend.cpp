#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_stats.h"
#include "platform/tick_clock.h"

namespace sdl {

using namespace tick_clock;

namespace {

backend* active = nullptr;

// A fatal path ends the program with exit(): stop the sound thread first.
void shut_down_at_exit() {
    if (active) active->shut_down();
}

// The last stretch of a wait is one plain sleep, without events: SDL's own
// wait counts whole milliseconds and may overshoot by one or two.
constexpr std::int64_t final_sleep_us = 4000;

}  // namespace

backend::backend() : start(std::chrono::steady_clock::now()) {
    const char* m = std::getenv("MARVOLAN_MOUSE");
    has_mouse = !(m && std::strcmp(m, "0") == 0);
    // Ctrl-C and kill end the program as they end any other.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(shut_down_at_exit);
    }
    active = this;
}

backend::~backend() {
    shut_down();
    if (active == this) active = nullptr;
}

void backend::shut_down() {
    write_stats();
    close_audio(sound);
    close_video(screen);
    SDL_Quit();
}

std::int64_t backend::now_us() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

bool backend::open_window() {
    if (!open_video(screen)) return false;
    mickeys = mickey_counter{};
    if (open_audio(sound) && frequency) set_tone(sound, ticks(), now_us(), frequency);
    present(screen, now_us());
    return true;
}

void backend::close_window() { close_video(screen); }

std::int64_t backend::ticks() { return tick_at(now_us()); }

void backend::wait_until(std::int64_t tick) {
    std::int64_t deadline = tick_start(std::max<std::int64_t>(tick, 0));
    if (now_us() < deadline) sleep_until(deadline, false);
}

void backend::pump() {
    if (!screen.window) return;
    drain_events();
    std::int64_t now = now_us();
    if (present_due(screen, now)) present(screen, now);
}

void backend::idle() { sleep_until(tick_start(ticks() + 1), true); }

void backend::sleep_until(std::int64_t deadline_us, bool wake_on_input) {
    for (;;) {
        if (screen.window && drain_events() && wake_on_input) return;
        std::int64_t now = now_us();
        if (now >= deadline_us) return;
        if (present_due(screen, now)) {
            present(screen, now);
            continue;
        }
        // A frame held back by the refresh limit sets an earlier alarm.
        std::int64_t until = deadline_us;
        if (frame_pending(screen)) until = std::min(until, screen.last_present_us + screen.frame_us);
        std::int64_t left = until - now;
        if (left <= 0) continue;
        if (screen.window && left > final_sleep_us) {
            // Wake a little early and finish with one short plain sleep.
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, static_cast<int>((left - final_sleep_us + 1000) / 1000)) && handle(e) &&
                wake_on_input)
                return;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(left));
        }
    }
}

bool backend::drain_events() {
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (handle(e)) input = true;
    return input;
}

bool backend::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        shut_down();
        std::exit(0);
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            shut_down();
            std::exit(0);
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            update_refresh(screen);
            screen.stale = true;
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            screen.stale = true;
            break;
        default: break;
        }
        return false;
    case SDL_KEYDOWN: {
        key_action k = key_for(e.key.keysym.sym, e.key.keysym.mod, e.key.repeat != 0);
        if (k.kind == key_action::toggle_fullscreen) toggle_fullscreen(screen);
        if (k.kind != key_action::keystroke) return false;
        stats_key(e.key.timestamp);
        keyboard::push(k.ascii, k.scan);
        return true;
    }
    case SDL_TEXTINPUT: return push_text(e.text.text) > 0;
    case SDL_MOUSEBUTTONDOWN:
        if (!has_mouse) return false;
        if (e.button.button == SDL_BUTTON_LEFT) mouse::press(0);
        else if (e.button.button == SDL_BUTTON_RIGHT) mouse::press(1);
        else if (e.button.button == SDL_BUTTON_MIDDLE) mouse::press(2);
        else return false;
        return true;
    case SDL_MOUSEMOTION:
        if (!has_mouse) return false;
        motion(e.motion.xrel, e.motion.yrel);
        return true;
    default: return false;
    }
}

void backend::motion(int xrel, int yrel) {
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(screen.window, &win_w, &win_h);
    if (!output_size(screen, out_w, out_h)) return;
    int s = frame_scale(screen);
    int mx = 0, my = 0;
    to_mickeys(mickeys, xrel, yrel, out_w, win_w * s, out_h, win_h * s, mx, my);
    if (mx || my) mouse::move(mx, my);
}

void backend::speaker(int hz) {
    if (hz == frequency) return;
    frequency = hz;
    std::int64_t now = now_us();
    set_tone(sound, tick_at(now), now, hz);
}

std::int64_t backend::time_of_day() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool backend::mouse_attached() { return has_mouse; }

std::string backend::program_path(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return exe.string();
    std::string name = argv0 ? argv0 : "marvolan";
    std::filesystem::path abs = std::filesystem::absolute(name, ec);
    return ec ? name : abs.string();
}

}  // namespace sdl

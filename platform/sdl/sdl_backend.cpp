// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "platform/sdl/quiet_stderr.h"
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
constexpr std::int64_t pad_poll_us = 8000;
constexpr std::int64_t long_poll_us = 60000;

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
    sdl::on_display_lost([](const char* why) {
        if (active) active->display_lost(why);
    });
}

backend::~backend() {
    shut_down();
    if (active == this) active = nullptr;
}

void backend::shut_down() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    pads.clear();
    pad_dpad = pad_stick_x = pad_stick_y = 0;
    pad_held = held_direction{};
    if (!screen.failure.empty()) {
        // After the program's own lines, which end without a newline at the key wait.
        std::fprintf(stderr,
                     "\nmarvolan: no window could be opened (SDL: %s). Run it in a desktop session, with DISPLAY "
                     "(X11) or WAYLAND_DISPLAY (Wayland) set, or play without a window with marvolan-headless.\n",
                     screen.failure.c_str());
        screen.failure.clear();
    }
    write_stats();
    close_audio(sound);
    close_video(screen);
    SDL_Quit();
}

void backend::display_lost(const char* why) {
    std::fflush(stdout);
    std::fprintf(stderr, "marvolan: the display went away (%s); the game ends. Scores saved before now are kept.\n",
                 why);
    std::fflush(stderr);
    close_audio(sound);
    write_stats();
    std::_Exit(12);
}

std::int64_t backend::now_us() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

bool backend::open_window() {
    if (!open_video(screen)) return false;
    mickeys = mickey_counter{};
    // Nothing is shown yet: the first present is the game's first picture.
    opened = false;
    return true;
}

// Opening the sound card and finding the gamepads take a while: not before
// the first picture is out, unless the game sounds before it.
void backend::start_sound() {
    if (open_audio(sound) && frequency) set_tone(sound, ticks(), now_us(), frequency);
}

void backend::finish_opening() {
    if (opened) return;
    opened = true;
    sdl::finish_opening(screen);
    start_sound();
    quiet_stderr quiet;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // without one the keyboard is enough
}

void backend::close_window() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    pads.clear();
    close_video(screen);
}

std::int64_t backend::ticks() { return tick_at(now_us()); }

void backend::wait_until(std::int64_t tick) {
    std::int64_t deadline = tick_start(std::max<std::int64_t>(tick, 0));
    if (now_us() < deadline) sleep_until(deadline, false);
}

void backend::pump() {
    if (!screen.window) return;
    // One look at a poll of the game's input (keyboard, then each mouse
    // counter) is enough: asking the display again a few microseconds later
    // finds nothing new and is most of what waiting at a menu costs.
    // Until the first picture is out a poll does not read the display (a
    // wait still does): SDL answers the window's first events (focus, the
    // keyboard's state, grabs) with a dozen round trips to the display that
    // the picture does not need.
    show_first_picture();
    if (screen.presents > 0 && drain_due()) drain_events();
    std::int64_t now = now_us();
    if (present_due(screen, now)) show(now);
}

// The first picture goes out before the display is asked for the window's
// first events; what SDL holds about the window already is taken first.
void backend::show_first_picture() {
    if (screen.presents > 0 || !present_due(screen, now_us())) return;
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) handle(e);
    show(now_us());
}

// Events already in SDL's queue (pushed there by SDL's threads, or by a test)
// are always taken; only asking the display again is put off.
bool backend::drain_due() const {
    return x_touched || now_us() - last_drain_us >= 1000 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void backend::show(std::int64_t now) {
    present(screen, now);
    // Showing talks to the display, which may queue its events unseen by a poll.
    x_touched = x_events_waiting(screen);
}

void backend::idle() { sleep_until(tick_start(ticks() + 1), true); }

void backend::sleep_until(std::int64_t deadline_us, bool wake_on_input) {
    for (;;) {
        if (screen.window) show_first_picture();
        if (screen.window && drain_due() && drain_events() && wake_on_input) return;
        std::int64_t now = now_us();
        if (now >= deadline_us) return;
        if (present_due(screen, now)) {
            show(now);
            continue;
        }
        if (screen.window && !opened) {
            finish_opening();
            continue;
        }
        // A frame held back by the refresh limit sets an earlier alarm.
        std::int64_t until = deadline_us;
        if (frame_pending(screen)) until = std::min(until, screen.last_present_us + screen.frame_us);
        if (pad_held.key) until = std::min(until, pad_held.next_us);
        std::int64_t left = until - now;
        if (left <= 0) continue;
        rest_if_silent(sound, now);
        if (screen.x_fd >= 0) {
            // On X: one exact sleep on the server's connection, which wakes
            // for the display's events at once and otherwise at the deadline.
            // SDL reads gamepads only when it pumps, so with one plugged in
            // the sleep is cut short often enough to feel them.
            if (!pads.empty()) left = std::min(left, pad_poll_us);
            // The kernel lets a poll wake up to a thousandth of its timeout
            // late: a long one stops short and ends with a short one.
            if (left > long_poll_us) left = std::min(left - long_poll_us / 10, std::int64_t{2000000});
            // Watched and silent is as good as drained: the polls of the
            // game's input that follow need not ask the display again.
            if (!os::wait_readable(screen.x_fd, left) && pads.empty()) last_drain_us = now_us();
            else x_touched = true;
        } else if (screen.window && left > final_sleep_us) {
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
    last_drain_us = now_us();
    x_touched = false;
    bool input = false;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (handle(e)) input = true;
    for (int n = repeats_due(pad_held, now_us()); n > 0; --n) {
        push_key(pad_held.key);
        input = true;
    }
    return input;
}

bool backend::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        shut_down();
        std::exit(0);
    case SDL_WINDOWEVENT:
        x_touched = true;  // what follows may ask the display for sizes and modes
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
        if (k.kind == key_action::toggle_fullscreen) {
            toggle_fullscreen(screen);
            x_touched = true;
        }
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
    default: return pad_event(e);
    }
}

void backend::push_key(int sym) {
    key_action k = key_for(sym, 0, false);
    if (k.kind == key_action::keystroke) keyboard::push(k.ascii, k.scan);
}

bool backend::pad_arrow_changed() {
    int key = pad_dpad ? pad_dpad : pad_stick_y ? pad_stick_y : pad_stick_x;
    if (!hold(pad_held, key, now_us())) return false;
    push_key(key);
    return true;
}

bool backend::pad_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
            pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        return false;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = pads.find(e.cdevice.which);
        if (it == pads.end()) return false;
        SDL_GameControllerClose(it->second);
        pads.erase(it);
        // What it held is let go.
        pad_dpad = pad_stick_x = pad_stick_y = 0;
        pad_arrow_changed();
        return false;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        int arrow = 0;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            if (down) push_key(SDLK_RETURN);
            return down;
        case SDL_CONTROLLER_BUTTON_B:
            if (down) push_key(SDLK_ESCAPE);
            return down;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: arrow = SDLK_UP; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: arrow = SDLK_DOWN; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: arrow = SDLK_LEFT; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: arrow = SDLK_RIGHT; break;
        default: return false;
        }
        if (down) pad_dpad = arrow;
        else if (pad_dpad == arrow) pad_dpad = 0;
        return pad_arrow_changed();
    }
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            pad_stick_y = stick_arrow(e.caxis.value, pad_stick_y, SDLK_UP, SDLK_DOWN);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            pad_stick_x = stick_arrow(e.caxis.value, pad_stick_x, SDLK_LEFT, SDLK_RIGHT);
        else
            return false;
        return pad_arrow_changed();
    default: return false;
    }
}

void backend::motion(int xrel, int yrel) {
    x_touched = true;  // the window's surface may be remade after a resize
    int win_w = 0, win_h = 0, out_w = 0, out_h = 0;
    SDL_GetWindowSize(screen.window, &win_w, &win_h);
    if (!output_size(screen, out_w, out_h)) return;
    // Game pixels per window unit: output pixels per unit, over output pixels per game pixel.
    placement area = frame_placement(out_w, out_h);
    int mx = 0, my = 0;
    to_mickeys(mickeys, xrel, yrel, out_w * display::width, win_w * area.w, out_h * display::height, win_h * area.h,
               mx, my);
    if (mx || my) mouse::move(mx, my);
}

void backend::speaker(int hz) {
    if (hz == frequency) return;
    frequency = hz;
    if (screen.window && !opened && hz) start_sound();
    std::int64_t now = now_us();
    set_tone(sound, tick_at(now), now, hz);
}

std::int64_t backend::time_of_day() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool backend::mouse_attached() { return has_mouse; }

std::string backend::program_path(const char* argv0) {
    std::string exe = os::own_executable();
    return exe.empty() ? os::absolute(argv0 ? argv0 : "marvolan") : exe;
}

}  // namespace sdl

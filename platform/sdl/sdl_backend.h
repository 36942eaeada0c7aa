// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The SDL2 back end: a window for the frame, the keyboard and mouse, the
// speaker on the sound card, and the clock from the system's monotonic clock.
// The pieces that need no SDL (tick_clock, square_wave, mickeys) are shared
// with any other real-time back end.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "platform/backend.h"
#include "platform/mickeys.h"
#include "platform/sdl/gamepad.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_video.h"

union SDL_Event;
struct _SDL_GameController;

namespace sdl {

using mouse::mickey_counter;
using mouse::to_mickeys;

class backend : public platform::backend {
public:
    backend();
    ~backend() override;
    backend(const backend&) = delete;
    backend& operator=(const backend&) = delete;

    bool open_window() override;
    void close_window() override;
    std::int64_t ticks() override;
    void wait_until(std::int64_t tick) override;
    void pump() override;
    void idle() override;
    void speaker(int hz) override;
    std::int64_t time_of_day() override;
    bool mouse_attached() override;
    std::string program_path(const char* argv0) override;

    // Closes the window and the sound device and leaves SDL; safe to repeat.
    // After a failed open_window, says once on standard error why and what to do.
    void shut_down();
    // The display is gone: says so, stops the sound and ends the program with
    // code 12 at once. Nothing is written but that line: a score table is
    // only ever replaced whole, so the one on disk is the last one saved.
    [[noreturn]] void display_lost(const char* why);
    // Microseconds since the back end started.
    std::int64_t now_us() const;

    video screen;
    audio sound;
    mickey_counter mickeys;
    int frequency = 0;  // the tone asked for last
    bool has_mouse = true;
    // Gamepads by SDL's instance id, and the arrow they hold.
    std::map<std::int32_t, _SDL_GameController*> pads;
    int pad_dpad = 0, pad_stick_x = 0, pad_stick_y = 0;
    held_direction pad_held;

private:
    // Handles events and presents until `deadline_us`, or until input arrives
    // when `wake_on_input`.
    void sleep_until(std::int64_t deadline_us, bool wake_on_input);
    bool drain_events();                 // true when input arrived
    bool drain_due() const;              // the display may have something new
    void show(std::int64_t now);         // presents the frame
    void show_first_picture();           // before any event is read
    bool handle(const SDL_Event& e);     // true for input
    void motion(int xrel, int yrel);
    bool pad_event(const SDL_Event& e);  // true for input
    bool pad_arrow_changed();            // pushes a new arrow; true when it did
    void push_key(int sym);
    // Once the first picture is out: the sound card, the cursor, the gamepads.
    void finish_opening();
    void start_sound();

    std::chrono::steady_clock::time_point start;
    std::int64_t last_drain_us = -1000000;
    bool x_touched = true;  // the display was spoken to since the last drain
    bool opened = false;  // finish_opening() ran for this window
};

}  // namespace sdl

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The browser back end: the frame on a canvas, the page's keys and mouse, a
// WebAudio square wave for the speaker, and a clock read from the page's
// monotonic timer. Every wait yields to the browser until the tick boundary
// (or, when idle, the next input event), so the page never spins.
#pragma once
#include <cstdint>
#include <string>

#include "platform/backend.h"
#include "platform/game_events.h"
#include "platform/web/score_mirror.h"
#include "platform/web/touch.h"

namespace web {

// Where the packed data files are and the program pretends to live.
constexpr const char* program_dir = "/marvolan";

// It watches the game too, to tell the page what the screen shows only as
// pictures: the answer chosen and its marks, the lives, the time left.
class backend : public platform::backend, public game_events::watcher {
public:
    explicit backend(score_merge merge);
    ~backend() override;
    backend(const backend&) = delete;
    backend& operator=(const backend&) = delete;

    bool open_window() override;
    void close_window() override;
    std::int64_t ticks() override;
    void wait_until(std::int64_t tick) override;
    void pump() override;
    void idle() override;
    void waits_for_input() override;
    void speaker(int hz) override;
    std::int64_t time_of_day() override;
    bool mouse_attached() override { return mouse; }
    std::string program_path(const char* argv0) override;
    void finish(int code) override;

    void asking() override;
    void answering(long start, long limit) override;
    void turn(const game_events::turn_report& r) override;
    void standing(int score, int lives) override;
    void game_over(int score) override;

private:
    std::int64_t now_us() const;
    std::int64_t tick_start_us(std::int64_t tick) const;
    // Shows the frame if it changed (once a tick at most), then sleeps. While
    // the program waits for input alone and the frame is shown, it sleeps until
    // input (or longest_input_wait_ms), and then its clock catches up: each
    // wait returns at once while its moment has passed, input held to its own.
    void sleep_until(std::int64_t tick, bool wake_on_input);
    // Hands the part of a changed frame that changed to the page, storing a
    // changed score file first, so the page never shows a table that is not
    // stored yet. The program's last words (`may_wait` false) cannot wait for
    // the table's lock.
    void present(bool may_wait = true);
    // What a tap would do now, told to the page with each frame.
    const touch_view& view();
    // A tap at game pixel (x, y), made while the page showed frame `made_on`
    // and, on it, the view packed as `seen` (web::packed).
    void tap(int x, int y, int made_on, int seen);

    std::int64_t start_us;
    static constexpr double longest_input_wait_ms = 2000;
    bool only_input = false;      // waits_for_input() said, and no input taken since
    bool behind = false;          // the program's clock is catching up with the page's
    std::int64_t moment_us = 0;   // and is at this moment of the page's clock
    std::uint64_t shown_generation = ~std::uint64_t{0};
    std::int64_t shown_tick = -1;
    int presents = 0;      // frames handed to the page
    int answered_tap = 0;  // the last frame handed over when a tap gave keys
    std::uint32_t shown_lut[16]{};
    int frequency = 0;
    bool mouse;  // the page's address says ?mouse=0 to play without one
    bool finished = false;
    score_mirror scores;
    touch_sprites sprites;
    touch_view seen_view;
    std::uint64_t view_generation = ~std::uint64_t{0};
    std::uint64_t text_generation = ~std::uint64_t{0};  // of the words last told to the page
    long answer_end = -1;   // in the answer clock's hundredths while the answers wait
    int seconds_told = -1;  // the whole seconds left last told
};

}  // namespace web

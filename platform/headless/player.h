// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Plays a recording (platform/recording.h) on the headless back end: each
// counted call gets the clock and the input it got when the game was played,
// and at the recording's end what the game came to is held against what the
// recording says it came to.
#pragma once
#include <string>

#include "platform/game_events.h"
#include "platform/headless/headless.h"
#include "platform/recording.h"

namespace headless {

// The exit code of a replay that does not end as its recording says, or of
// a recording no game could have made.
constexpr int replay_differs = 125;

class player : public backend, public game_events::watcher {
public:
    player(options o, recording::tape t);
    ~player() override;
    player(const player&) = delete;
    player& operator=(const player&) = delete;

    std::string outcome_file;  // the replay's outcome and verdict, written at the end
    std::int64_t until = -1;   // stop at the first call the clock reaches this tick (a frame to watch)

    bool step_fails(platform::start_step s) override;
    bool open_window() override;
    std::int64_t ticks() override;
    void wait_until(std::int64_t tick) override;
    void pump() override;
    void idle() override;
    std::int64_t time_of_day() override;
    bool mouse_attached() override;
    void finish(int code) override;

    void game_start() override { kept.game_start(); }
    void turn(const game_events::turn_report& r) override { kept.turn(r); }
    void entry(const char* initials, int score) override { kept.entry(initials, score); }
    void game_over(int score) override;

private:
    void enter(bool input);
    // The end: the outcome weighed, written and told; the program ends.
    // Returns only when exit() is already under way.
    void stop(int exit_code);
    [[noreturn]] void refuse(const std::string& why);

    recording::tape tape;
    recording::outcome_keeper kept;
    std::int64_t calls = 0;
    std::int64_t still_since = 0;  // the call of the clock's last move
    std::size_t next_step = 0, next_day = 0, next_mouse = 0, next_refused = 0;
    std::int64_t mouse_reads = 0;
    std::int64_t clock = 0;
    std::int64_t waited_for = 0;  // the clock must reach it by the next reading
    bool stopping = false;
    bool at_exit = false;
};

}  // namespace headless

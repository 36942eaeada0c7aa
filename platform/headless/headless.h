// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The headless back end: a virtual clock, scripted input, PNG screenshots and
// a speaker log. Time moves only when the program waits or idles, so a run is
// far faster than real time and repeats exactly.
#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace headless {

struct event {
    enum kind_t { key, text, click, move, shot, close } kind;
    std::int64_t tick = 0;
    unsigned char ascii = 0, scan = 0;  // key
    int button = 0;                     // click: 0 left, 1 right
    int dx = 0, dy = 0;                 // move, in mickeys
    std::string str;                    // text, or the shot's file
};

// One script line "TICK EVENT [ARGS]"; false with a reason when malformed.
bool parse_event(const std::string& line, std::optional<event>& out, std::string& error);
// A whole script; on failure `error` reads "line N: reason".
bool parse_script(const std::string& text, std::vector<event>& out, std::string& error);
// A key by its script name (Return, Up, F5, "a" ...).
bool key_by_name(const std::string& name, unsigned char& ascii, unsigned char& scan);

struct options {
    std::string dir;  // the program's directory; empty for the current one
    std::vector<event> script;
    std::string shot_on_exit;
    std::string speaker_log;     // written line by line as the speaker changes
    bool keep_speaker_changes = true;  // in speaker_changes too (tests read them there)
    std::int64_t time_of_day = 1000000000;  // fixed, so runs repeat
    bool mouse = false;
    std::int64_t max_ticks = 1000000;
    std::optional<platform::start_step> fail;
};

class backend : public platform::backend {
public:
    explicit backend(options o = {});

    // Adds events at run time (tests); kept in tick order, ties in call order.
    void schedule(event e);
    void key(std::int64_t tick, const std::string& name);
    void text(std::int64_t tick, const std::string& s);

    // Every speaker change so far: (tick, frequency), 0 for silence.
    std::vector<std::pair<std::int64_t, int>> speaker_changes;
    ~backend() override;
    backend(const backend&) = delete;
    backend& operator=(const backend&) = delete;
    bool window_open = false;
    int idles = 0;  // times the program idled a tick away

    bool step_fails(platform::start_step s) override;
    bool open_window() override;
    void close_window() override;
    std::int64_t ticks() override { return now; }
    void wait_until(std::int64_t tick) override;
    void pump() override {}
    void idle() override;
    void speaker(int hz) override;
    std::int64_t time_of_day() override;
    bool mouse_attached() override { return opts.mouse; }
    std::string program_path(const char* argv0) override;
    void finish(int code) override;

    void set_mouse(bool present) { opts.mouse = present; }

protected:
    // A clock other than the script's (a recording's) sets it here.
    void set_now(std::int64_t t) { now = t; }
    const options& settings() const { return opts; }

private:
    void advance(std::int64_t tick);
    void apply_due();

    options opts;
    std::int64_t now = 0;
    std::size_t next_event = 0;
    int frequency = 0;
    bool finished = false;
    std::FILE* speaker_file = nullptr;
};

// Writes the frame as a 640 x 480 RGB PNG.
bool screenshot(const std::string& path);

}  // namespace headless

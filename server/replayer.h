// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Replays posted recordings with the game's own code: each in a headless
// runner of its own (the game keeps its state in globals, one game a
// process), a few at a time, each within a limit of ticks, of CPU time and
// of wall time.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/recording.h"

namespace server {

struct replay_limits {
    std::int64_t max_ticks = 18 * 60 * 60 * 2;  // two hours of play
    int cpu_seconds = 20;
    int wall_seconds = 30;
};

struct verdict {
    bool same = false;
    std::string reason;          // why not, in words
    recording::outcome outcome;  // what the replay came to
    double cpu_seconds = 0;      // the runner's
    std::string frame_png;       // a frame asked for (replayer::frame)
};

class replayer {
public:
    // `runner` is marvolan-headless; `game_dir` holds the class's data and question file.
    replayer(std::string runner, std::string work_dir, int workers, replay_limits limits);
    ~replayer();
    replayer(const replayer&) = delete;
    replayer& operator=(const replayer&) = delete;

    // Replays `text` in `game_dir`; blocks until it is done.
    verdict replay(const std::string& text, const std::string& game_dir);
    // The frame of the recorded game at `tick`, a PNG; empty when it cannot be had.
    std::string frame(const std::string& text, const std::string& game_dir, std::int64_t tick);
    std::size_t waiting();

private:
    struct job;
    void work();
    verdict run(const std::string& text, const std::string& game_dir, int slot, std::int64_t until);

    std::string runner, work_dir;
    replay_limits limits;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<job*> queue;
    std::vector<std::thread> threads;
    bool stopping = false;
};

// The outcome lines the runner writes (--outcome) read back.
bool read_outcome(const std::string& text, recording::outcome& o, std::string& verdict_line);

}  // namespace server

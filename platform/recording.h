// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A recording of a game: what the back end gave the program, in the order
// the program took it, so that the headless runner plays it again exactly.
//
// Every call the program makes to the clock and to the input (ticks, pump,
// wait_until, idle) is counted; a recording says at which of those calls
// the clock moved on and which input arrived in which call, with the time of
// day the random numbers were seeded from, the pack's question file (its
// digest) and the score table the game read first (its bytes). It ends with
// what the game came to: the turns, the score and the table entry of its
// last game, and a digest of the frame at its end.
//
// The text form, one item a line:
//   marvolan-recording 1
//   pack DIGEST           64-bit FNV-1a of the qse, 16 hex digits
//   table HEX | table none
//   N CODE ARGS           N: calls since the line before
//     t [STEPS]           the clock moves on by STEPS ticks (1)
//     k ASCII SCAN        a keystroke pushed
//     p BUTTON            a mouse button pressed
//     m DX DY             mouse motion in mickeys
//     d SECONDS           the time of day read
//     a 0|1 READ          the mouse driver's presence from its READth reading on (from 0)
//     f STEP              a step of graphics start-up refused
//     w                   no window could be opened
//     x                   the end: the recording stops at the entry of this call
//   games N               games finished
//   turn STAGE QUESTION CHOSEN RESULT HUNDREDTHS
//   score N               the last game's score
//   entry HEX SCORE       its table entry: the initials' bytes, the score
//   exit CODE             the program ended by itself with CODE
//   frame DIGEST          the frame at the end, as the stored replays digest it
//   end
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/game_events.h"

namespace recording {

constexpr int version = 1;
// Far above a long game's (some 60 KB an hour), far below what could hurt.
constexpr std::size_t max_bytes = 4u << 20;

struct step {
    std::int64_t call = 0;  // the counted call it belongs to
    char code = 0;          // t k p m
    int a = 0, b = 0;
};

struct outcome {
    int games = 0;
    std::vector<game_events::turn_report> turns;  // of the last game
    int score = -1;                                // -1: no game finished
    bool has_entry = false;
    std::string initials;
    int entry_score = 0;
    int exit_code = -1;  // -1: it did not end by itself
    std::string frame;
};

// The outcome as a game's events tell it, kept alike by the recorder and the player.
struct outcome_keeper {
    outcome o;
    std::vector<game_events::turn_report> current;
    void game_start();
    void turn(const game_events::turn_report& r);
    void entry(const char* initials, int score);
    void game_over(int score);
};

struct tape {
    std::string pack;
    bool has_table = false;
    std::string table;
    std::vector<step> steps;             // in call order
    std::vector<std::int64_t> days;      // time of day, in the order read
    // The mouse driver's presence: (the read it changed at, counted from 0; the answer from then on).
    std::vector<std::pair<std::int64_t, int>> mouse;
    std::vector<platform::start_step> refused;
    bool no_window = false;
    std::int64_t end = 0;
    outcome claim;
};

// False with a reason when the text is no recording or one no game could make.
bool parse(const std::string& text, tape& out, std::string& error);
std::string write(const tape& t);
std::string write_outcome(const outcome& o);

// Where two outcomes differ, in words ("the score is 120, the recording says 150"); empty when alike.
std::string difference(const outcome& replayed, const outcome& claimed);

std::uint64_t fnv1a(const void* data, std::size_t n, std::uint64_t h = 0xcbf29ce484222325ULL);
std::string hex64(std::uint64_t v);
// The frame's digest: FNV-1a of its 640 x 480 RGB bytes, top row first.
std::string frame_digest();
// The digest of a file's bytes; empty when it cannot be read.
std::string file_digest(const std::string& path);
bool read_file(const std::string& path, std::string& out, std::size_t limit);

// Stands between the program and a back end and keeps what passes.
class recorder : public platform::backend, public game_events::watcher {
public:
    explicit recorder(platform::backend& inner);
    ~recorder() override;
    recorder(const recorder&) = delete;
    recorder& operator=(const recorder&) = delete;

    // The recording so far, ended here.
    tape so_far() const;
    // Called when a game ends with the recording to that moment (the browser keeps them).
    void (*on_game_over)(const tape&) = nullptr;
    // Written whole when the program ends (finish, or exit()).
    std::string file;
    bool write_file() const;

    bool step_fails(platform::start_step s) override;
    bool open_window() override;
    void close_window() override { inner.close_window(); }
    std::int64_t ticks() override;
    void wait_until(std::int64_t tick) override;
    void pump() override;
    void idle() override;
    void waits_for_input() override { inner.waits_for_input(); }
    void speaker(int hz) override { inner.speaker(hz); }
    std::int64_t time_of_day() override;
    bool mouse_attached() override;
    std::string program_path(const char* argv0) override;
    void finish(int code) override;

    void key(unsigned char ascii, unsigned char scan) override;
    void press(int button) override;
    void move(int dx, int dy) override;
    void table_read(const char* path) override;
    void game_start() override;
    void turn(const game_events::turn_report& r) override;
    void entry(const char* initials, int score) override;
    void game_over(int score) override;

private:
    void add(char code, int a = 0, int b = 0);
    std::int64_t enter();  // counts a call

    platform::backend& inner;
    tape t;
    std::int64_t calls = 0;
    std::int64_t mouse_reads = 0;
    std::int64_t in_call = 0;  // the input call under way, 0 between them
    std::int64_t clock = 0;
    bool table_seen = false;
    outcome_keeper kept;
    bool finished = false;
};

}  // namespace recording

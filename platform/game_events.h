// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What a watcher of the game may learn as it is played: the input as the
// back end hands it over, the score table as it is read, each turn and the
// end of each game. Nothing here changes what the game does; with no watcher
// each call is a test of one pointer.
#pragma once

namespace game_events {

struct turn_report {
    int stage = 0;
    int question = 0;   // its place among the stage's questions in the file, from 0
    int chosen = -1;    // the answer chosen: 0 the right one, 1..3 the wrong ones in file order; -1 none
    int result = 0;     // the turn's result (quiz/turn.h's turn_result)
    long hundredths = 0;  // from the answers shown to the choice, or the limit
};

struct watcher {
    virtual ~watcher() = default;
    virtual void key(unsigned char /*ascii*/, unsigned char /*scan*/) {}
    virtual void press(int /*button*/) {}
    virtual void move(int /*dx*/, int /*dy*/) {}
    // The file the score table was read from; empty when there was none.
    virtual void table_read(const char* /*path*/) {}
    virtual void game_start() {}
    virtual void turn(const turn_report&) {}
    virtual void entry(const char* /*initials*/, int /*score*/) {}
    virtual void game_over(int /*score*/) {}
};

void watch(watcher* w);  // null for none
watcher* watching();

inline void key(unsigned char ascii, unsigned char scan) {
    if (watcher* w = watching()) w->key(ascii, scan);
}
inline void press(int button) {
    if (watcher* w = watching()) w->press(button);
}
inline void move(int dx, int dy) {
    if (watcher* w = watching()) w->move(dx, dy);
}
inline void table_read(const char* path) {
    if (watcher* w = watching()) w->table_read(path);
}
inline void game_start() {
    if (watcher* w = watching()) w->game_start();
}
inline void turn(const turn_report& r) {
    if (watcher* w = watching()) w->turn(r);
}
inline void entry(const char* initials, int score) {
    if (watcher* w = watching()) w->entry(initials, score);
}
inline void game_over(int score) {
    if (watcher* w = watching()) w->game_over(score);
}

}  // namespace game_events

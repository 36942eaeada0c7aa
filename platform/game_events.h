// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What a watcher of the game may learn as it is played: the input as the
// back end hands it over, the score table as it is read, each turn and the
// end of each game. Nothing here changes what the game does; with no watcher
// each call is a test of one pointer. Several may watch at once (a recorder
// and the back end it stands before), each told in turn.
#pragma once

namespace game_events {

struct turn_report {
    int stage = 0;
    int question = 0;   // its place among the stage's questions in the file, from 0
    int chosen = -1;    // the answer chosen: 0 the right one, 1..3 the wrong ones in file order; -1 none
    int result = 0;     // the turn's result (quiz/turn.h's turn_result)
    long hundredths = 0;  // from the answers shown to the choice, or the limit
    // Not in a recording: where on the screen, from the top answer 1 (5 the pass
    // button, 0 none), the hand chose and the right answer stands.
    int place = 0;
    int right_place = 0;
};

struct watcher {
    virtual ~watcher() = default;
    virtual void key(unsigned char /*ascii*/, unsigned char /*scan*/) {}
    virtual void press(int /*button*/) {}
    virtual void move(int /*dx*/, int /*dy*/) {}
    // The file the score table was read from; empty when there was none.
    virtual void table_read(const char* /*path*/) {}
    virtual void game_start() {}
    // A question is about to be written, then its answers.
    virtual void asking() {}
    // Every answer is written: the answer clock starts at `start` (clock_hundredths) and allows `limit`.
    virtual void answering(long /*start*/, long /*limit*/) {}
    virtual void turn(const turn_report&) {}
    // The score and the lives a stage shows: at its start, and once a turn's
    // answer is scored (before the pause that shows it).
    virtual void standing(int /*score*/, int /*lives*/) {}
    virtual void entry(const char* /*initials*/, int /*score*/) {}
    virtual void game_over(int /*score*/) {}

    watcher* next_watcher = nullptr;
};

void watch(watcher* w);    // told from now on, before those already watching
void unwatch(watcher* w);  // no longer told
watcher* watching();       // the first told; null for none

inline void key(unsigned char ascii, unsigned char scan) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->key(ascii, scan);
}
inline void press(int button) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->press(button);
}
inline void move(int dx, int dy) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->move(dx, dy);
}
inline void table_read(const char* path) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->table_read(path);
}
inline void game_start() {
    for (watcher* w = watching(); w; w = w->next_watcher) w->game_start();
}
inline void asking() {
    for (watcher* w = watching(); w; w = w->next_watcher) w->asking();
}
inline void answering(long start, long limit) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->answering(start, limit);
}
inline void turn(const turn_report& r) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->turn(r);
}
inline void standing(int score, int lives) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->standing(score, lives);
}
inline void entry(const char* initials, int score) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->entry(initials, score);
}
inline void game_over(int score) {
    for (watcher* w = watching(); w; w = w->next_watcher) w->game_over(score);
}

}  // namespace game_events

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/game_events.h"

namespace game_events {
namespace {
// The watchers form a singly linked list threaded through their own next_watcher, newest first;
// nothing is allocated or owned, so one must be unwatched before it is destroyed.
watcher* first = nullptr;
}

void watch(watcher* w) {
    if (!w) return;
    // Unlinking first keeps a second watch of the same watcher from linking the list into a loop.
    unwatch(w);
    w->next_watcher = first;
    first = w;
}

void unwatch(watcher* w) {
    for (watcher** at = &first; *at; at = &(*at)->next_watcher)
        if (*at == w) {
            *at = w->next_watcher;
            w->next_watcher = nullptr;
            return;
        }
}

watcher* watching() { return first; }

}  // namespace game_events

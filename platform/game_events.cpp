// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/game_events.h"

namespace game_events {
namespace {
watcher* active = nullptr;
}

void watch(watcher* w) { active = w; }
watcher* watching() { return active; }

}  // namespace game_events

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
backend* active = nullptr;
}

backend& current() {
    if (!active) {
        std::fputs("no platform back end installed\n", stderr);
        std::abort();
    }
    return *active;
}

void install(backend* b) { active = b; }

}  // namespace platform

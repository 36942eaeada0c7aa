// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// While SDL probes for a display and a sound card, the libraries beneath it
// (ALSA, libwayland, Mesa) write their findings to standard error. That
// stream is the game's own, for its messages; this keeps it so.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sdl {

struct quiet_stderr {
    int saved = -1;
    quiet_stderr() {
        std::fflush(stderr);
        int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        saved = dup(STDERR_FILENO);
        if (saved >= 0) dup2(null, STDERR_FILENO);
        close(null);
    }
    ~quiet_stderr() {
        if (saved < 0) return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    quiet_stderr(const quiet_stderr&) = delete;
    quiet_stderr& operator=(const quiet_stderr&) = delete;
};

}  // namespace sdl

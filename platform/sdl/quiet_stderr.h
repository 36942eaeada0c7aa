// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// While SDL probes for a display and a sound card, the libraries beneath it
// (ALSA, libwayland, Mesa) write their findings to standard error. That
// stream is the game's own, for its messages; this keeps it so.
#pragma once
#include "platform/os.h"

namespace sdl {

struct quiet_stderr {
    int saved = os::silence_stderr();
    quiet_stderr() = default;
    ~quiet_stderr() { os::restore_stderr(saved); }
    quiet_stderr(const quiet_stderr&) = delete;
    quiet_stderr& operator=(const quiet_stderr&) = delete;
};

}  // namespace sdl

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The PC speaker: a square wave of a frequency, or silence.
#pragma once

namespace speaker {

// A tone of `hz` until the next call; outside 1..20000 Hz it is silence.
void sound(int hz);
void nosound();

}  // namespace speaker

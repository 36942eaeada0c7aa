// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/speaker.h"

#include "platform/backend.h"

namespace speaker {

void sound(int hz) { platform::current().speaker(hz > 0 && hz <= 20000 ? hz : 0); }

void nosound() { platform::current().speaker(0); }

}  // namespace speaker

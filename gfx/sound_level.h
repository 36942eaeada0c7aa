// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once

// 0 silent, 1 brief tunes, 2 full tunes.
extern int sound_level;

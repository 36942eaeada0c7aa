// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once

enum command { None, Enter, Exit, Up, Down, Left, Right };

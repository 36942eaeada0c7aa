// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Keyboard and mouse, turned into the seven commands.
#pragma once
#include "input/command.h"

extern int mouse_present;

void flush_commands();
// Never waits for input. `character`, when given, gets a printable key or 0.
command get_command(char* character = nullptr);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The allocation check: a null pointer ends the program with exit code 5,
// after the screen is back in text mode.
#pragma once

void check_alloc(const void* ptr);

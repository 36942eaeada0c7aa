// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once

extern int rewrite_front_screen;

void run_front_menu();
void switch_sound();

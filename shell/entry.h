// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#pragma once

// The program, whatever back end is installed.
int marvolan_main(int argc, char** argv);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The text console: clearing it and waiting for one key.
#pragma once

namespace console {

void clrscr();
// Waits for one key on the terminal, without echo; the end of input counts.
int getch();

}  // namespace console

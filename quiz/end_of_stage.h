// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The display that closes a stage played to its end.
#pragma once

// Where a fruit drawn at (x, y) is placed: below the text when it would cover it.
int fruit_y(int x, int y);

// `stream_good`: whether another stage follows.
void end_of_stage(int stage, bool stream_good);

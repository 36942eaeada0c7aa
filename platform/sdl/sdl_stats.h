// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Measurements of the window back end, for scripts/bench: every present with
// its cost, and each key's way from its event to the first frame shown after
// it. Kept only when MARVOLAN_STATS names a file, written there at shutdown.
// Times are microseconds of the monotonic clock.
#pragma once
#include <cstdint>

namespace sdl {

bool stats_on();
std::int64_t stats_now_us();
// A key event, by SDL's own timestamp in milliseconds.
void stats_key(std::uint32_t sdl_timestamp_ms);
// A present that began at `start_us`, had the frame (or its changed rows)
// converted into the texture or the window's surface by `uploaded_us`, and
// was shown at `end_us`.
void stats_present(std::int64_t start_us, std::int64_t uploaded_us, std::int64_t end_us);
// Writes the file once; later calls do nothing.
void write_stats();

}  // namespace sdl

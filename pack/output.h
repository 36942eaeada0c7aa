// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Files written whole or not at all.
#pragma once
#include <string>

// Writes `bytes` to `path` through a new file beside it that is renamed over
// it once complete and on disk; "-" is standard output. A name that is not a
// regular file is never replaced: standard output (/dev/stdout), a character
// device (/dev/null) or a FIFO is written to as it is, anything else (a
// directory, a block device) refused. On an error the old file stays as it
// was, no new file is left behind, and `error` says why.
bool write_whole(const std::string& path, const std::string& bytes, std::string& error);

// A new, unused name beside `path` for writing it; "" when none can be made.
// The caller renames it over `path` or removes it.
std::string name_beside(const std::string& path);

// Renames `from` over `to` and makes the rename last; false (and `from` removed) on failure.
bool put_in_place(const std::string& from, const std::string& to, std::string& error);

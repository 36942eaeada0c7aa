// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The operating system's services: where the program lives, the current
// directory.
#pragma once
#include <string>

namespace dos {

// The program's own full path (the back end knows where it really is).
std::string program_path(const char* argv0);

// The directory part of a path, without its trailing separator; "/" for the
// root and "" when the path has none.
std::string directory_of(const std::string& path);

// Makes `dir` current; false when it cannot.
bool chdir(const std::string& dir);

}  // namespace dos

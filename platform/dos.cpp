// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/dos.h"

#include "platform/backend.h"
#include "platform/os.h"

namespace dos {

std::string program_path(const char* argv0) { return platform::current().program_path(argv0); }

std::string directory_of(const std::string& path) {
    std::string::size_type slash = path.size();
    while (slash > 0 && !os::is_separator(path[slash - 1])) --slash;
    if (slash == 0) return "";
    // The root keeps its separator ("/", "C:\\").
    if (slash == 1 || (slash == 3 && path[1] == ':')) return path.substr(0, slash);
    return path.substr(0, slash - 1);
}

bool chdir(const std::string& dir) { return !dir.empty() && os::change_directory(dir); }

}  // namespace dos

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Opening the program's data files. A data file is a regular file: a FIFO,
// a device or a directory of that name reads as a file that cannot be opened,
// and the open itself never waits for a writer.
#pragma once
#include <cstdio>

namespace dos {

// The file opened for binary reading, or null with errno set (EINVAL for a
// name that is not a regular file).
std::FILE* open_data_file(const char* name);

// The score table, the help screen and a tune each hold far less than this;
// what lies beyond it is never read, so a huge file costs no time.
constexpr long small_file_limit = 64 * 1024;

// A small data file read a byte at a time: past small_file_limit bytes it
// reads as ended.
struct small_file {
    std::FILE* file = nullptr;
    long left = small_file_limit;
    int get() { return left-- > 0 ? std::fgetc(file) : EOF; }
    void unget(int c) {
        std::ungetc(c, file);
        ++left;
    }
};

}  // namespace dos

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Writes small sprite and tone files into the test's temporary directory.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace gfx_files {

// A fresh directory for each test process, so no earlier run's files are found.
inline std::string temp_base(const std::string& name) {
    static const std::string dir = [] {
        std::string d = ::testing::TempDir() + "gfx_" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A 1518-byte 4-bit sprite file with pixel(x, y) at each place.
inline std::string sprite_bytes(const std::function<int(int, int)>& pixel) {
    std::string bytes(118, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    for (int y = 49; y >= 0; --y) {
        for (int x = 0; x < 50; x += 2)
            bytes += static_cast<char>((pixel(x, y) & 15) << 4 | (pixel(x + 1, y) & 15));
        bytes += std::string(3, '\0');
    }
    return bytes;
}

}  // namespace gfx_files

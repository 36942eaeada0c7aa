// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Question files written into the test's temporary directory.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "quiz/open_text.h"

namespace quiz_files {

// A fresh directory for each test process.
inline std::string temp_dir() {
    static const std::string dir = [] {
        std::string d = ::testing::TempDir() + "quiz_" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline std::string temp_path(const std::string& name) {
    return temp_dir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A line as the question file stores it.
inline std::string scrambled(std::string plain) {
    std::vector<char> buffer(plain.begin(), plain.end());
    buffer.push_back('\0');
    close_text(buffer.data());
    return buffer.data();
}

// Plain lines, each scrambled and ended with CR LF.
inline std::string qse_bytes(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += scrambled(l) + "\r\n";
    return out;
}

// One question block: "Q<n>", then "A<n>" and three wrong answers "W<n>a".."W<n>c".
inline std::vector<std::string> block(int n) {
    std::string s = std::to_string(n);
    return {"Q" + s, "A" + s, "W" + s + "a", "W" + s + "b", "W" + s + "c"};
}

inline std::vector<std::string> blocks(int first, int count) {
    std::vector<std::string> out;
    for (int n = first; n < first + count; ++n)
        for (const std::string& l : block(n)) out.push_back(l);
    return out;
}

}  // namespace quiz_files

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Paths held as UTF-8 strings, turned into std::filesystem paths and back
// without the system's narrow code page (which is not UTF-8 on Windows).
#pragma once
#include <filesystem>
#include <string>

inline std::filesystem::path utf8_path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

inline std::string utf8_string(const std::filesystem::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

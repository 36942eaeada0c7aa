// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A text file's lines, as every reader takes them.
#pragma once
#include <string_view>
#include <vector>

// The bytes of a file as lines, without their line ends (LF or CR LF) and
// without a leading UTF-8 byte order mark.
std::vector<std::string_view> split_lines(std::string_view bytes);

std::string_view trimmed(std::string_view s);

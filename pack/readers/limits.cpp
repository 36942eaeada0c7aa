// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/limits.h"

#include <cstdio>

// Words the refusals for oversized input and parses numbers held to a maximum; too_large formats
// both of its sizes through size_text. KB is cut down by a shift, while MB and GB are rounded to
// one decimal: 2047 bytes shows as "1 KB", 1572864 as "1.5 MB".
std::string size_text(std::size_t bytes) {
    char s[32];
    if (bytes >= (1u << 30))
        std::snprintf(s, sizeof s, "%.1f GB", static_cast<double>(bytes) / (1u << 30));
    else if (bytes >= (1u << 20))
        std::snprintf(s, sizeof s, "%.1f MB", static_cast<double>(bytes) / (1u << 20));
    else if (bytes >= (1u << 10))
        std::snprintf(s, sizeof s, "%zu KB", bytes >> 10);
    else
        std::snprintf(s, sizeof s, "%zu bytes", bytes);
    return s;
}

std::string too_large(std::string_view what, std::size_t would, std::size_t limit, std::string_view limit_name) {
    if (would == 0) return "too large: " + std::string(what) + " would come to more than the " + size_text(limit) + " " +
                           std::string(limit_name);
    return "too large: " + std::string(what) + " would come to " + size_text(would) + ", more than the " +
           size_text(limit) + " " + std::string(limit_name);
}

std::optional<std::uint64_t> bounded_number(std::string_view text, std::uint64_t most) {
    if (text.empty()) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit ends a long text early: with `most` 100, "1000000" is refused
        // at its fourth digit, when n is 1000.
        if (n > most) return std::nullopt;
    }
    return n;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A ZIP archive of named parts, stored as they are, made in memory: what the
// fuzz targets and tests wrap their XML in, so that the checksums hold.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zip_parts {

// Builds the archive by appending to one string: each part is a local header, its name and its
// bytes, while a matching directory entry gathers in a second string. The directory goes in after
// the last part, and the closing record tells a reader where it starts and how long it is. Both
// headers of a part carry the same crc32, and put writes every number.
inline std::uint32_t crc32(const std::string& s) {
    static const auto table = [] {
        std::vector<std::uint32_t> t(256);
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // Bits leave at the low end, so the polynomial is in reflected form. For i = 128,
            // seven plain shifts give 1 and the eighth step gives 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : s) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Low byte first, whatever the host's order: 0x04034b50 in 4 bytes comes out as 50 4b 03 04. Bits
// above `bytes` bytes are dropped.
inline void put(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The archive of `parts` (name, bytes), in order.
inline std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string out, directory;
    for (const auto& [name, bytes] : parts) {
        const std::uint32_t crc = crc32(bytes), size = static_cast<std::uint32_t>(bytes.size());
        // Taken before the header is added, since the directory entry must point at the header's
        // first byte.
        const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        put(out, 0x04034b50, 4);
        // Method 0 means stored, which is why the packed and unpacked sizes below are the same
        // number.
        put(out, 20, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0, 2), put(out, 0x21, 2);
        put(out, crc, 4), put(out, size, 4), put(out, size, 4);
        put(out, static_cast<std::uint32_t>(name.size()), 2), put(out, 0, 2);
        out += name;
        out += bytes;
        put(directory, 0x02014b50, 4);
        put(directory, 20, 2), put(directory, 20, 2), put(directory, 0, 2), put(directory, 0, 2);
        put(directory, 0, 2), put(directory, 0x21, 2);
        put(directory, crc, 4), put(directory, size, 4), put(directory, size, 4);
        put(directory, static_cast<std::uint32_t>(name.size()), 2);
        for (int i = 0; i < 4; ++i) put(directory, 0, 2);
        put(directory, 0, 4), put(directory, offset, 4);
        directory += name;
    }
    // Must be read before the directory is appended, while the length still equals the directory's
    // offset.
    const std::uint32_t at = static_cast<std::uint32_t>(out.size());
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 2), put(out, 0, 2);
    put(out, static_cast<std::uint32_t>(parts.size()), 2), put(out, static_cast<std::uint32_t>(parts.size()), 2);
    put(out, static_cast<std::uint32_t>(directory.size()), 4), put(out, at, 4), put(out, 0, 2);
    return out;
}

}  // namespace zip_parts

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/text/encodings.h"

#include <cstdint>
#include <string_view>

#include "pack/text/game_text.h"

namespace {

// Turns a file that starts with a UTF-16 or UTF-32 byte-order mark into UTF-8. The mark picks a
// row of the table, which gives the unit size and byte order; unit_at() then puts each unit
// together, and surrogate pairs are joined before they are written out. The caller's bytes are
// replaced only after the whole text has converted, so a failure leaves them as they were.
struct encoding {
    std::string_view mark;
    int unit;  // bytes a code unit
    bool big_endian;
    const char* name;
};

// UTF-32's little-endian mark begins as UTF-16's does, so it is looked for first.
const encoding encodings[] = {
    {std::string_view("\xFF\xFE\x00\x00", 4), 4, false, "UTF-32 (little-endian)"},
    {std::string_view("\x00\x00\xFE\xFF", 4), 4, true, "UTF-32 (big-endian)"},
    {"\xFF\xFE", 2, false, "UTF-16 (little-endian)"},
    {"\xFE\xFF", 2, true, "UTF-16 (big-endian)"},
};

std::uint32_t unit_at(const std::string& bytes, std::size_t at, const encoding& e) {
    std::uint32_t u = 0;
    for (int i = 0; i < e.unit; ++i) {
        // Little-endian puts the first byte lowest: 3D D8 gives 0xD83D, and big-endian would give
        // 0x3DD8.
        int shift = 8 * (e.big_endian ? e.unit - 1 - i : i);
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)])) << shift;
    }
    return u;
}

}  // namespace

bool decode_marked_unicode(std::string& bytes, std::string& error) {
    const encoding* e = nullptr;
    for (const encoding& candidate : encodings)
        if (bytes.compare(0, candidate.mark.size(), candidate.mark) == 0) {
            e = &candidate;
            break;
        }
    if (!e) return true;
    auto broken = [&](std::size_t at, const char* what) {
        // Places are told counting from 1.
        error = "the file is " + std::string(e->name) + " by its byte-order mark, but " + what + " at byte " +
                std::to_string(at + 1);
        return false;
    };
    const std::size_t unit = static_cast<std::size_t>(e->unit);
    if (bytes.size() % unit != 0) return broken(bytes.size() - bytes.size() % unit, "it ends inside a character");
    std::string out = "\xEF\xBB\xBF";
    // Two bytes of UTF-16 become at most three of UTF-8, hence 3/2, and 3 more for the mark.
    out.reserve(bytes.size() * 3 / 2 + 3);
    // Each mark is exactly one unit long, so starting at `unit` skips it.
    for (std::size_t at = unit; at < bytes.size(); at += unit) {
        std::uint32_t c = unit_at(bytes, at, *e);
        if (unit == 2 && c >= 0xD800 && c < 0xDC00) {
            // At the end of the bytes 0 stands in for the second half and fails the range test
            // below.
            std::uint32_t low = at + 2 < bytes.size() ? unit_at(bytes, at + 2, *e) : 0;
            if (low < 0xDC00 || low >= 0xE000) return broken(at, "a surrogate stands without its pair");
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            // Skips the second half; the loop steps over the first.
            at += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            return broken(at, "a surrogate stands without its pair");
        } else if (c > 0x10FFFF) {
            return broken(at, "a character lies beyond Unicode");
        }
        append_utf8(out, static_cast<char32_t>(c));
    }
    bytes = std::move(out);
    return true;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/png.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/os.h"

namespace png {
namespace {

// Images are written by laying out rows, each behind a zero filter byte, and passing them to
// write_file(), which compresses them and wraps everything in checksummed chunks. The whole file
// is built in memory before the path is opened, so a failed compression leaves an existing file
// alone. Reading goes the other way: gather the chunks, inflate the pixel data in one go, then
// expand each row to RGB triples. The reader accepts only unfiltered rows, in true colour or with
// a palette.
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    v.push_back(static_cast<std::uint8_t>(x >> 24));
    v.push_back(static_cast<std::uint8_t>(x >> 16));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
    v.push_back(static_cast<std::uint8_t>(x));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length before them, so its start is
    // marked here. For the 13 bytes of IHDR the length field says 13 and the CRC runs over 17.
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<std::uint32_t>(crc));
}

bool write_file(const std::string& path, int width, int height, int depth, int colour_type,
                const std::vector<std::uint8_t>& plte, const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(width));
    put32(ihdr, static_cast<std::uint32_t>(height));
    // The three zeros select deflate, the standard filter set and no interlacing.
    ihdr.insert(ihdr.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour_type), 0, 0, 0});
    chunk(out, "IHDR", ihdr);
    if (!plte.empty()) chunk(out, "PLTE", plte);
    // compressBound() gives the worst case, so the buffer cannot be too small. compress2() then
    // puts the real length in size, and the vector is cut down to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(size);
    if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
    z.resize(size);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    // The deleter closes the stream on every way out, and is not called when the open failed.
    std::unique_ptr<FILE, int (*)(FILE*)> f(os::open_file(path, "wb"), std::fclose);
    if (!f) return false;
    return std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
}

std::uint32_t get32(const std::uint8_t* p) {
    // Each of the upper bytes is widened before its shift, so a top byte of 128 or more does not
    // run into the sign bit of an int.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Rows of `channels` bytes a pixel, each behind its filter byte (none).
std::vector<std::uint8_t> unfiltered_rows(const std::uint8_t* pixels, int width, int height, int channels) {
    const std::size_t row = static_cast<std::size_t>(width) * channels;
    std::vector<std::uint8_t> raw;
    // The extra byte a row is the filter type: a 2 by 2 RGB image takes 2 * (6 + 1) = 14 bytes.
    raw.reserve(static_cast<std::size_t>(height) * (row + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), pixels + y * row, pixels + (y + 1) * row);
    }
    return raw;
}

}  // namespace

bool write_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height) {
    // Colour type 2 is plain RGB, which needs no palette.
    return write_file(path, width, height, 8, 2, {}, unfiltered_rows(rgb, width, height, 3));
}

bool write_rgba(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    return write_file(path, width, height, 8, 6, {}, unfiltered_rows(rgba, width, height, 4));
}

bool write_indexed(const std::string& path, const std::uint8_t* indices, int width, int height,
                   const std::uint32_t* palette, int colours) {
    std::vector<std::uint8_t> plte;
    for (int i = 0; i < colours; ++i) {
        // An entry 0x123456 is stored as the bytes 0x12, 0x34, 0x56; bits above the low 24 are
        // dropped.
        plte.push_back(static_cast<std::uint8_t>(palette[i] >> 16));
        plte.push_back(static_cast<std::uint8_t>(palette[i] >> 8));
        plte.push_back(static_cast<std::uint8_t>(palette[i]));
    }
    std::vector<std::uint8_t> raw;
    // Two pixels share a byte and an odd width rounds up: 5 pixels take 3 bytes, the last with an
    // empty low half.
    int row = (width + 1) / 2;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < row * 2; x += 2) {
            // The left pixel goes in the high half, so indices 10 and 3 give 0xA3. The mask keeps
            // a larger index from spilling into its neighbour.
            std::uint8_t hi = indices[static_cast<std::size_t>(y) * width + x] & 15;
            std::uint8_t lo = x + 1 < width ? indices[static_cast<std::size_t>(y) * width + x + 1] & 15 : 0;
            raw.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
        }
    }
    return write_file(path, width, height, 4, 3, plte, raw);
}

bool read_rgb(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(os::open_file(path, "rb"), std::fclose);
    if (!f) return false;
    std::vector<std::uint8_t> file;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) file.insert(file.end(), buf, buf + n);
    if (file.size() < 8 || std::memcmp(file.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return false;
    int depth = 0, type = 0;
    std::vector<std::uint8_t> plte, z;
    // A chunk takes 12 bytes besides its data: length, type and CRC. The loop needs that many left
    // to read a header, and the check on len keeps the data within the file.
    for (std::size_t p = 8; p + 12 <= file.size();) {
        std::uint32_t len = get32(&file[p]);
        if (p + 12 + len > file.size()) return false;
        const char* t = reinterpret_cast<const char*>(&file[p + 4]);
        const std::uint8_t* d = &file[p + 8];
        if (!std::memcmp(t, "IHDR", 4) && len >= 13) {
            width = static_cast<int>(get32(d));
            height = static_cast<int>(get32(d + 4));
            depth = d[8];
            type = d[9];
        } else if (!std::memcmp(t, "PLTE", 4)) {
            plte.assign(d, d + len);
        } else if (!std::memcmp(t, "IDAT", 4)) {
            // The compressed stream may be split over several IDAT chunks, so the pieces are
            // joined before inflating.
            z.insert(z.end(), d, d + len);
        }
        p += 12 + len;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    // Depth and type are still 0 if no IHDR was found, so such a file is refused here whatever the
    // caller had in width and height.
    if (!((type == 2 && depth == 8) || (type == 3 && (depth == 4 || depth == 8)))) return false;
    // Palette rows round up to whole bytes: 5 pixels of 4 bits are 20 bits, and (20 + 7) / 8 = 3.
    std::size_t row = type == 2 ? static_cast<std::size_t>(width) * 3
                                : (static_cast<std::size_t>(width) * depth + 7) / 8;
    std::vector<std::uint8_t> raw((row + 1) * height);
    uLongf size = static_cast<uLongf>(raw.size());
    // The inflated data must fill the buffer exactly; a short result would leave rows that were
    // never read from the file.
    if (uncompress(raw.data(), &size, z.data(), static_cast<uLong>(z.size())) != Z_OK || size != raw.size())
        return false;
    rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* r = &raw[y * (row + 1)];
        if (r[0] != 0) return false;  // only the unfiltered rows we write
        for (int x = 0; x < width; ++x) {
            std::uint8_t* o = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            if (type == 2) {
                std::memcpy(o, r + 1 + x * 3, 3);
            } else {
                // At depth 4, pixels 2 and 3 both come from r[2], after the filter byte and the
                // first pair. The even one is its high half, the odd one its low half.
                unsigned idx = depth == 8 ? r[1 + x] : (r[1 + x / 2] >> (x % 2 ? 0 : 4)) & 15;
                // The palette may be shorter than the indices allow, so the last byte of the entry
                // has to exist: index 5 needs at least 18 bytes.
                if (idx * 3 + 2 >= plte.size()) return false;
                std::memcpy(o, &plte[idx * 3], 3);
            }
        }
    }
    return true;
}

}  // namespace png

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Minimal PNG files: 8-bit RGB or 4-bit palette images, written with zlib.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace png {

// rgb: width*height*3 bytes. Returns false when the file cannot be written.
bool write_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height);
// rgba: width*height*4 bytes, alpha not premultiplied.
bool write_rgba(const std::string& path, const std::uint8_t* rgba, int width, int height);
// indices: one palette index (0..15) a pixel; palette: 0xRRGGBB entries.
bool write_indexed(const std::string& path, const std::uint8_t* indices, int width, int height,
                   const std::uint32_t* palette, int colours);

// Reads an 8-bit RGB or palette PNG written by the functions above (for tests
// and tools). Gives RGB triples; false on anything else.
bool read_rgb(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height);

}  // namespace png

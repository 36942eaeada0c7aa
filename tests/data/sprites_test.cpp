// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The sprite files in the program's directory, read the way the game reads them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/palette_table.h"
#include "platform/png.h"
#include "support/run.h"

namespace {

// Base names: ".bmp" is added to find the finished sprite and ".txt" to find the grid it was drawn
// from.
const char* const sprite_names[] = {"strawb", "pineappl", "plum",  "banana", "go",      "button1",
                                    "button2", "button3", "button4", "pass", "life",    "face0",
                                    "face1",  "face2",    "face3", "face4",  "facesad", "hand",
                                    "tick",   "cross",    "sound0", "sound1", "sound2"};

using pixels = std::array<std::array<int, 50>, 50>;  // [y][x]

const std::string sprite_source = std::string(MARVOLAN_SOURCE_DIR) + "/data/sprites/";
const std::string sprite_tool = std::string(MARVOLAN_TOOLS_DIR) + "/marvolan-sprites";

// Skip the 118 header bytes; 50 rows of 28 bytes, bottom row first, high nibble left.
pixels decode(const std::string& file) {
    pixels p{};
    for (int y = 49; y >= 0; --y)
        for (int x = 0; x < 50; ++x) {
            // 50 pixels fill 25 bytes, padded to 28 because BMP rows end on a multiple of four.
            // The bottom left pixel is in byte 118; the top right one, x = 49 and y = 0, is in
            // byte 118 + 49 * 28 + 24 = 1514.
            std::size_t at = 118 + static_cast<std::size_t>(49 - y) * 28 + x / 2;
            // Past the end of a short or missing file every pixel reads as 15, so decoding stays
            // within the string and still gives a full grid.
            auto byte = at < file.size() ? static_cast<unsigned char>(file[at]) : 0xFF;
            // A byte of 0x2F is colour 2 in the even column and colour 15 in the odd one to its
            // right.
            p[y][x] = x % 2 == 0 ? byte >> 4 : byte & 0x0F;
        }
    return p;
}

// Maps a symbol to its colour number. Only the first character of the symbol counts, a later line
// for the same symbol replaces the earlier one, and a line that lacks either field is passed over.
std::map<char, int> read_legend() {
    std::map<char, int> key;
    std::ifstream in(sprite_source + "legend.txt");
    std::string line;
    while (std::getline(in, line)) {
        // This makes '#' unusable as a symbol at the start of a legend line.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string symbol;
        int colour;
        if (fields >> symbol >> colour) key[symbol[0]] = colour;
    }
    return key;
}

// Missing rows and the missing ends of short rows stay 0, the transparent colour.
pixels read_grid(const std::string& name, const std::map<char, int>& key) {
    pixels p{};
    std::ifstream in(sprite_source + name + ".txt");
    std::string line;
    for (int y = 0; y < 50 && std::getline(in, line); ++y)
        for (int x = 0; x < 50 && x < static_cast<int>(line.size()); ++x) {
            // An unknown symbol becomes -1. No decoded nibble can equal that, so a grid with a
            // stray character never matches its sprite.
            auto it = key.find(line[x]);
            p[y][x] = it == key.end() ? -1 : it->second;
        }
    return p;
}

// Reads a little-endian number by starting from its last, highest byte: EE 05 00 00 gives 0x5EE,
// which is 1518. The caller must know that all the bytes are there, since the string is indexed
// unchecked.
unsigned le(const std::string& s, std::size_t at, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}

// Scales palette components from 0..63 to 0..255; the added 31 rounds to the nearest value. 63
// becomes 255, and 32 becomes 8191 / 63 = 130. The first component ends up in the highest of the
// three bytes.
std::uint32_t rgb8(int colour) {
    std::uint32_t rgb = 0;
    for (int k = 0; k < 3; ++k) rgb = rgb << 8 | static_cast<std::uint32_t>((program_palette[colour][k] * 255 + 31) / 63);
    return rgb;
}

// The process id and the test's name keep parallel runs apart. The folder is emptied on each call,
// so a second call within one test throws away what the first one held.
std::string scratch_dir() {
    std::string dir = ::testing::TempDir() + "sprites_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(sprite_files, each_is_1518_bytes_and_decodes_to_its_grid) {
    auto key = read_legend();
    ASSERT_EQ(key.size(), 16u) << "the legend names all 16 colours";
    ASSERT_EQ(key['.'], 0) << "'.' is the transparent colour";
    for (const char* name : sprite_names) {
        SCOPED_TRACE(name);
        std::string file = slurp(game_dir() + "/" + name + ".bmp");
        EXPECT_EQ(file.size(), 1518u);
        EXPECT_EQ(decode(file), read_grid(name, key));
    }
}

TEST(sprite_files, carry_a_4_bit_bmp_header_with_the_program_palette) {
    for (const char* name : sprite_names) {
        SCOPED_TRACE(name);
        std::string f = slurp(game_dir() + "/" + name + ".bmp");
        // Must stop the test here: the header reads below index the file up to byte 117 without a
        // check of their own.
        ASSERT_EQ(f.size(), 1518u);
        EXPECT_EQ(f.substr(0, 2), "BM");
        EXPECT_EQ(le(f, 2, 4), 1518u);   // file size
        EXPECT_EQ(le(f, 10, 4), 118u);   // pixel data offset
        EXPECT_EQ(le(f, 14, 4), 40u);    // information header size
        EXPECT_EQ(le(f, 18, 4), 50u);    // width
        EXPECT_EQ(le(f, 22, 4), 50u);    // height, positive: bottom row first
        EXPECT_EQ(le(f, 26, 2), 1u);     // planes
        EXPECT_EQ(le(f, 28, 2), 4u);     // bits per pixel
        EXPECT_EQ(le(f, 30, 4), 0u);     // no compression
        for (int c = 0; c < 16; ++c) {
            // The colour table starts after the 14-byte file header and the 40-byte information
            // header. An entry is stored as blue, green, red and zero, so read little-endian it is
            // 0x00RRGGBB, the same form rgb8 returns; a fourth byte other than zero fails too.
            std::uint32_t bgr0 = le(f, 54 + 4 * c, 4);
            EXPECT_EQ(bgr0, rgb8(c)) << "colour " << c;
        }
    }
}

// A palette PNG in the program's colour order, turned into a BMP by ImageMagick,
// decodes to the same pixels as our own file: the two layouts agree.
TEST(sprite_files, an_imagemagick_bmp_decodes_to_the_same_pixels) {
    if (!std::filesystem::exists("/usr/bin/convert")) GTEST_SKIP() << "ImageMagick is not installed";
    std::string dir = scratch_dir();
    std::uint32_t palette[16];
    for (int c = 0; c < 16; ++c) palette[c] = rgb8(c);

    // Every colour in every column parity, then two real sprites.
    pixels all{};
    // Row 0 runs through all 16 colours, and the odd step of 3 swaps their columns' parity on the
    // next row: colour 3 is at x = 3 in row 0 and at x = 0 in row 1. Each colour is thus tried in
    // both halves of a byte.
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) all[y][x] = (x + 3 * y) % 16;
    std::vector<std::pair<std::string, pixels>> cases = {{"all_colours", all}};
    for (const char* name : {"hand", "strawb"}) cases.push_back({name, decode(slurp(game_dir() + "/" + name + ".bmp"))});

    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        std::uint8_t indices[50 * 50];
        // The PNG writer gets the rows top first, unlike the BMP. Both sources of pixels stay
        // within 0 to 15, so the cast to a byte loses nothing.
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 50; ++x) indices[y * 50 + x] = static_cast<std::uint8_t>(want[y][x]);
        std::string png_path = dir + "/" + name + ".png", bmp_path = dir + "/" + name + ".bmp";
        ASSERT_TRUE(png::write_indexed(png_path, indices, 50, 50, palette, 16));
        // BMP3 asks for the 40-byte information header. A longer header would push the pixels away
        // from byte 118, where decode looks for them.
        auto r = run("/usr/bin/convert " + png_path + " -type Palette BMP3:" + bmp_path);
        ASSERT_EQ(r.code, 0) << r.err;
        std::string bmp = slurp(bmp_path);
        EXPECT_EQ(bmp.size(), 1518u);
        EXPECT_EQ(decode(bmp), want);
    }
}

TEST(sprite_tool, refuses_a_bad_grid_and_writes_nothing) {
    const std::string good_row(50, '.');
    std::string good;
    for (int i = 0; i < 50; ++i) good += good_row + "\n";
    struct bad_case {
        const char* what;
        std::string grid;
        const char* message;
    };
    // A good row is 51 bytes with its newline, so the first 51 * 7 bytes are seven whole rows and
    // the text from 51 * 8 on starts at row 9: the replacement is row 8, as the message says.
    // Dropping the first 51 bytes leaves 49 rows.
    const bad_case cases[] = {
        {"a short row", good.substr(0, 51 * 7) + std::string(49, '.') + "\n" + good.substr(51 * 8), ":8: expected 50"},
        {"a colour not in the legend", good.substr(0, 51 * 2) + "..Q" + std::string(47, '.') + "\n" + good.substr(51 * 3),
         ":3: column 3"},
        {"49 rows", good.substr(51), "expected 50 rows, found 49"},
        {"51 rows", good + good_row + "\n", "more than 50 rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, since the test ends by looking for files that must not
        // exist.
        std::string dir = scratch_dir();
        std::ofstream(dir + "/bad.txt") << c.grid;
        std::ofstream(dir + "/good.txt") << good;
        // The good grid is named before the bad one. A tool that wrote each sprite as soon as it
        // had read it would leave good.bmp behind and fail here.
        auto r = run(sprite_tool + " " + sprite_source + "legend.txt " + dir + " " + dir + "/sheet.png " + dir +
                     "/good.txt " + dir + "/bad.txt");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find("bad.txt"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/good.bmp"));
        EXPECT_FALSE(std::filesystem::exists(dir + "/sheet.png"));
    }
}

// Lives stand 30 pixels apart: a heart wider than 28 runs into the next.
TEST(sprite_files, a_life_leaves_a_gap_to_the_next) {
    pixels p = decode(slurp(game_dir() + "/life.bmp"));
    // Both start outside the grid, so the first coloured pixel sets left and right alike.
    int left = 50, right = -1;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            if (p[y][x] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Both edges belong to the heart: columns 11 to 38 are 38 - 11 + 1 = 28 wide, the most
    // allowed.
    EXPECT_LE(right - left + 1, 28);
}

// The pass stands below the four answer buttons and is chosen the same way, so
// it wears their frame and face; only the sign inside differs.
TEST(sprite_files, the_pass_is_a_fifth_answer_button) {
    pixels pass = decode(slurp(game_dir() + "/pass.bmp"));
    pixels button = decode(slurp(game_dir() + "/button1.bmp"));
    // The edges are inclusive, giving 19 columns by 24 rows, or 456 pixels. Moving the sign within
    // the sprite means changing these four numbers; the counts below follow from them.
    const int sign_left = 3, sign_right = 21, sign_top = 13, sign_bottom = 36;
    int same = 0, sign = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            bool in_sign = x >= sign_left && x <= sign_right && y >= sign_top && y <= sign_bottom;
            if (!in_sign) same += pass[y][x] == button[y][x];
            if (in_sign) sign += pass[y][x] != button[y][x];
        }
    // Every one of the 2500 - 456 = 2044 pixels outside the sign must agree, so a change to the
    // button's frame has to be made in the pass as well.
    EXPECT_EQ(same, 50 * 50 - (sign_right - sign_left + 1) * (sign_bottom - sign_top + 1));
    EXPECT_GT(sign, 40) << "a sign of its own";
}

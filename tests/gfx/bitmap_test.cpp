// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "gfx/bitmap.h"
#include "gfx/sprite_files.h"
#include "platform/headless/headless.h"

using namespace gfx_files;

namespace {

// Passing two pointers into frequency picks the vector's range constructor, so the result holds
// exactly duration entries. Comparing it with a list therefore checks the number of steps as well
// as their values.
std::vector<int> steps(const noise& n) { return {n.frequency, n.frequency + n.duration}; }

}  // namespace

TEST(bitmap, rows_run_bottom_up_with_the_high_nibble_on_the_left) {
    std::string bytes(118, '\0');
    // Each byte holds two pixels, so these two give colours 1, 2, 3 and 0 at x = 0 to 3 of row y =
    // 49.
    bytes += "\x12\x30";  // first row in the file is the bottom one
    // Pads the file to its full 1518 bytes, which is 118 header bytes plus 50 rows of 28.
    bytes += std::string(1518 - bytes.size(), '\0');
    // A row is 25 bytes of pixels and 3 of padding. Row y = 22 is the 27th after the bottom one
    // (49 - 22), and 0x0F leaves pixel 0 transparent while pixel 1 gets 15.
    bytes[118 + 27 * 28] = '\x0F';  // row y = 22, pixels 0 and 1
    std::string base = temp_base("s");
    write_file(base + ".bmp", bytes);

    bitmap b(base.c_str(), 50, 50);
    EXPECT_EQ(b.colour[0][49], 1);
    EXPECT_EQ(b.colour[1][49], 2);
    EXPECT_EQ(b.colour[2][49], 3);
    EXPECT_EQ(b.used[3][49], 0);
    EXPECT_EQ(b.colour[0][22], 0);
    EXPECT_EQ(b.colour[1][22], 15);
    EXPECT_EQ(b.used[1][22], 1);
    EXPECT_EQ(b.used[0][0], 0);
}

TEST(bitmap, every_pixel_decodes_and_only_colour_0_is_transparent) {
    // Both factors are odd, so neighbouring pixels differ in both directions and all sixteen
    // colours occur. Swapped nibbles or a flipped image would not match.
    auto pixel = [](int x, int y) { return (x * 7 + y * 3) % 16; };
    std::string base = temp_base("s");
    write_file(base + ".bmp", sprite_bytes(pixel) + "trailing bytes are not read");

    bitmap b(base.c_str(), 50, 50);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) {
            ASSERT_EQ(b.colour[x][y], pixel(x, y)) << x << "," << y;
            ASSERT_EQ(b.used[x][y], pixel(x, y) != 0) << x << "," << y;
        }
}

TEST(bitmap, a_short_file_reads_white_from_its_end_on) {
    // In the first case 179 bytes hold the header, rows 49 and 48, and 5 bytes of row 47, so 10
    // pixels are decoded before white starts at x = 10. In the second, 25 pixel bytes complete row
    // 49, and x = 50 means that no pixel of that row is white.
    struct {
        std::size_t length;
        int first_white_x, first_white_y;  // in reading order: y down from 49, x up from 0
    } cases[] = {
        {118 + 2 * 28 + 5, 10, 47},  // ends inside row 47
        {118 + 28 - 3, 50, 49},      // only the padding of the bottom row is missing
        {10, 0, 49},                 // not even the header
        {0, 0, 49},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::string base = temp_base("s");
        write_file(base + ".bmp", sprite_bytes([](int, int) { return 0; }).substr(0, c.length));
        bitmap b(base.c_str(), 50, 50);
        for (int y = 49; y >= 0; --y)
            for (int x = 0; x < 50; ++x) {
                // Rows with a smaller y come later in the file, so everything below the first
                // white row's y is white too.
                bool white = y < c.first_white_y || (y == c.first_white_y && x >= c.first_white_x);
                ASSERT_EQ(b.colour[x][y], white ? 15 : 0) << x << "," << y;
                // White is colour 15, not 0, so pixels past the end of the file are opaque. A file
                // that is absent altogether gives transparent ones instead.
                ASSERT_EQ(b.used[x][y], white ? 1 : 0) << x << "," << y;
            }
    }
}

TEST(bitmap, a_missing_sprite_is_transparent_and_without_tunes) {
    std::string base = temp_base("absent");
    bitmap b(base.c_str(), 50, 50);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) ASSERT_EQ(b.used[x][y], 0);
    EXPECT_EQ(b.noise1, nullptr);
    EXPECT_EQ(b.noise2, nullptr);
    EXPECT_EQ(b.width, 50);
    EXPECT_EQ(b.height, 50);
}

TEST(bitmap, loads_whichever_tone_files_are_there) {
    std::string base = temp_base("t");
    write_file(base + ".no2", "300 400");
    // There is no .bmp or .no1 for this base, and neither absence keeps the .no2 tune from
    // loading.
    bitmap only2(base.c_str(), 50, 50);
    EXPECT_EQ(only2.noise1, nullptr);
    ASSERT_NE(only2.noise2, nullptr);
    EXPECT_EQ(steps(*only2.noise2), (std::vector<int>{300, 400}));

    // The .no2 file from above is still there, so a second bitmap with the same base finds both
    // tunes.
    write_file(base + ".no1", "200");
    bitmap both(base.c_str(), 50, 50);
    ASSERT_NE(both.noise1, nullptr);
    ASSERT_NE(both.noise2, nullptr);
    EXPECT_EQ(steps(*both.noise1), (std::vector<int>{200}));
}

TEST(noise, reads_integers_until_the_end_the_first_non_number_or_550) {
    std::string many;
    std::vector<int> first550;
    for (int i = 0; i < 600; ++i) {
        // Every seventh number is followed by a carriage return and line feed, so the long tune
        // also mixes its separators.
        many += std::to_string(100 + i) + (i % 7 ? " " : "\r\n");
        if (i < 550) first550.push_back(100 + i);
    }
    // Digits read before a bad character still count, so "12x 5" gives 12 and then stops at the x.
    // A sign with no digit directly after it ends the tune before anything is stored.
    struct {
        std::string text;
        std::vector<int> frequencies;
    } cases[] = {
        {"440 0 440", {440, 0, 440}},
        {"440\r\n0\t\t440\r\n", {440, 0, 440}},
        {"440 0 abc 440", {440, 0}},
        {"12x 5", {12}},
        {"+7 -5", {7, -5}},
        {"- 5", {}},
        {"", {}},
        {"none", {}},
        // Too large for a frequency: held at the limits, which are silence.
        {"99999999999 -99999999999 20000", {32767, -32768, 20000}},
        {many, first550},
    };
    for (auto& c : cases) {
        // The text of the 600-number case would swamp a failure message, so only its start is
        // shown.
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string path = temp_base("tune");
        write_file(path, c.text);
        noise n(path.c_str());
        EXPECT_EQ(steps(n), c.frequencies);
    }
    noise missing(temp_base("absent").c_str());
    // A file that cannot be opened gives an empty tune rather than an error.
    EXPECT_EQ(missing.duration, 0);
}

TEST(noise, plays_one_step_a_tick_then_silences_the_speaker) {
    // The headless backend records each speaker change together with its tick, so a tune can be
    // checked without sound or real time.
    headless::backend hb;
    platform::install(&hb);
    std::string path = temp_base("tune");
    write_file(path, "440 0 440");
    noise n(path.c_str());
    n.play();
    using change = std::pair<std::int64_t, int>;
    // Each pair is a tick and a pitch. The three steps start at ticks 0, 1 and 2, and the last
    // entry is the silence that follows the tune.
    EXPECT_EQ(hb.speaker_changes, (std::vector<change>{{0, 440}, {1, 0}, {2, 440}, {3, 0}}));
    EXPECT_EQ(hb.ticks(), 3);

    // A held note is one long tone; out-of-range steps are silent.
    write_file(path, "500 500 70000 -3 600");
    noise held(path.c_str());
    held.play();
    // The record carries on from tick 3. The two 500s make one change, and the next two steps
    // share one silence from tick 5, because 70000 is held at 32767 and that is as silent as -3.
    EXPECT_EQ(hb.speaker_changes, (std::vector<change>{{0, 440}, {1, 0}, {2, 440}, {3, 0}, {3, 500}, {5, 0},
                                                       {7, 600}, {8, 0}}));
}

TEST(noise, a_long_tune_plays_only_its_first_550_steps) {
    headless::backend hb;
    platform::install(&hb);
    std::string text;
    // The pitches alternate because equal neighbours would merge into one recorded change. This
    // way 550 steps give 550 changes, plus one for the final silence.
    for (int i = 0; i < 600; ++i) text += i % 2 ? "200 " : "100 ";
    std::string path = temp_base("tune");
    write_file(path, text);
    noise n(path.c_str());
    n.play();
    ASSERT_EQ(hb.speaker_changes.size(), 551u);
    EXPECT_EQ(hb.speaker_changes[549], (std::pair<std::int64_t, int>{549, 200}));
    EXPECT_EQ(hb.speaker_changes[550], (std::pair<std::int64_t, int>{550, 0}));
}

TEST(del, releases_and_nulls_and_leaves_null_alone) {
    std::string base = temp_base("t");
    write_file(base + ".no1", "200");
    bitmap* b = new bitmap(base.c_str(), 50, 50);
    noise* n = new noise((base + ".no1").c_str());
    del(b);
    del(n);
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(n, nullptr);
    // The first calls set these pointers to null, so the second round shows that del accepts null
    // and does not release anything twice.
    del(b);
    del(n);
    picture* p = nullptr;
    del(p);
    EXPECT_EQ(p, nullptr);
}

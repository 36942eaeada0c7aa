// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/colours.h"
#include "platform/graphics.h"
#include "scores/help.h"
#include "scores/help_line.h"
#include "scores/screen_dir.h"

namespace {

using help_screen = screen_dir;

// Every row the viewer would draw, the last one from the read that failed.
std::vector<std::string> rows_of(const std::string& bytes) {
    screen_dir::write_file("help.txt", bytes);
    help_stream in;
    // Opened in binary mode so that carriage returns reach read_help_line as they are in the file.
    in.file = std::fopen("help.txt", "rb");
    std::vector<std::string> rows;
    char line[300];
    // The failing read adds its row before the loop sees the flag, which is why the expected lists
    // end in an empty row. The limit of 100 ends the loop even if failed is never set.
    while (!in.failed && rows.size() < 100) {
        read_help_line(in, line, sizeof line);
        rows.emplace_back(line);
    }
    std::fclose(in.file);
    return rows;
}

// The buffer of 300 holds 299 characters and the closing null. A longer line goes on in the next
// row: 350 characters give rows of 299 and 51. A line of exactly 299 fills the buffer before its
// line feed is read, so the line feed then makes an empty row of its own.
TEST_F(help_screen, rows_are_lines_of_at_most_299_characters) {
    const std::string a299(299, 'a'), b51(51, 'b');
    struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {"empty", "", {""}},
        {"blank lines", "one\n\n\nfour\n", {"one", "", "", "four", ""}},
        {"dos line ends", "one\r\ntwo\r\n", {"one", "two", ""}},
        {"no final line end", "one\ntwo", {"one", "two", ""}},
        {"350 characters", a299 + b51 + "\n", {a299, b51, ""}},
        {"exactly 299", a299 + "\nnext\n", {a299, "", "next", ""}},
    };
    for (auto& c : cases) EXPECT_EQ(rows_of(c.bytes), c.rows) << c.what;

    help_stream missing;
    // Starts as "x" so that the check for an empty string proves the call cleared it.
    char line[300] = "x";
    read_help_line(missing, line, sizeof line);
    EXPECT_TRUE(missing.failed);
    EXPECT_STREQ(line, "");
}

// Ink in text row r (1 up), drawn at y 50 + 23 r at SMALL 200/100.
int row_ink(int r) { return screen_dir::ink(0, 50 + 23 * r, 639, 50 + 23 * r + 22); }

TEST_F(help_screen, shows_the_headings_and_one_row_per_line_23_pixels_apart) {
    write_file("help.txt", "Xx\n\nXx\r\n");
    // A typed letter must not close the help. The tick count of 10 below shows that it stayed
    // until Escape.
    hb.text(3, "q");
    hb.key(10, "Escape");
    show_help();
    EXPECT_EQ(hb.ticks(), 10);
    EXPECT_GT(ink(0, 0, 200, 24), 100);   // the title
    EXPECT_GT(ink(230, 25, 345, 52), 50);  // "Help", centred on x 287
    EXPECT_GT(row_ink(1), 20);
    EXPECT_EQ(row_ink(2), 0);
    EXPECT_GT(row_ink(3), 20);
    EXPECT_EQ(ink(0, 50 + 23 * 4, 639, 479), 0);
    EXPECT_EQ(ink(0, 73, 9, 479), 0);  // rows start at x 10
}

TEST_F(help_screen, an_empty_or_missing_file_shows_only_the_headings) {
    for (bool present : {true, false}) {
        // Removed in both rounds, so the second one really runs without a file.
        std::remove("help.txt");
        if (present) write_file("help.txt", "");
        probe_backend local;
        platform::install(&local);
        local.key(5, "Return");
        show_help();
        EXPECT_GT(ink(0, 0, 639, 60), 100);
        EXPECT_EQ(ink(0, 60, 639, 479), 0);
    }
    // local is gone once its round ends, so the fixture's own backend is put back.
    platform::install(&hb);
}

TEST_F(help_screen, the_shipped_text_fits_one_screen) {
    std::ifstream in(std::string(MARVOLAN_SOURCE_DIR) + "/data/help/help.txt", std::ios::binary);
    ASSERT_TRUE(in);
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(200, 100, 200, 100);
    // Measured in the size the viewer draws with. Its rows are 23 pixels apart, which as h + 5
    // makes h 18. Row 17 then reaches down to 50 + 391 + 18 + 4 = 463, and row 18 would reach 486,
    // below the last line at 479.
    const int h = textheight("Ag");
    int r = 0;
    for (std::string line; std::getline(in, line);) {
        ++r;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_LE(10 + textwidth(line.c_str()), 640) << "line " << r << ": " << line;
        for (char c : line) EXPECT_TRUE(c >= 32 && c <= 126) << "line " << r;
        // Top-justified text stands on a baseline h below the row's top;
        // descenders reach 2/9 of h further.
        EXPECT_LE(50 + r * (h + 5) + h + h * 2 / 9, getmaxy()) << "line " << r << " is below the screen";
    }
    // Keeps an empty or cut-off file from passing because the loop had little to check.
    EXPECT_GE(r, 10);
}

}  // namespace

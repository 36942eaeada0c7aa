// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The shipped help text, drawn by the help viewer itself: every row must be
// whole on the screen, since the viewer neither wraps nor scrolls.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "scores/help.h"
#include "scores/screen_dir.h"

namespace {

using shipped_help = screen_dir;

std::vector<std::string> shipped_lines() {
    std::ifstream in(std::string(MARVOLAN_SOURCE_DIR) + "/data/help/help.txt", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(shipped_help, every_row_is_whole_on_the_screen) {
    const auto lines = shipped_lines();
    ASSERT_GE(lines.size(), 10u);
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    write_file("help.txt", text);
    hb.key(5, "Return");
    show_help();

    // The viewer leaves its own text style behind: measure with it.
    const int row = textheight("Ag") + 5;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int top = 50 + static_cast<int>(i + 1) * row;
        SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + lines[i]);
        for (char c : lines[i]) EXPECT_TRUE(c >= 32 && c <= 126) << "a character the font cannot draw";
        EXPECT_LT(10 + textwidth(lines[i].c_str()), getmaxx()) << "runs off the right edge";
        // Descenders hang 2/9 of the height below the baseline.
        EXPECT_LE(top + row - 5 + (row - 5) * 2 / 9, getmaxy()) << "runs off the bottom";
        if (!lines[i].empty() && top <= getmaxy()) {
            EXPECT_GT(ink(10, top, 639, std::min(top + row - 1, getmaxy())), 0) << "drew nothing";
        }
    }
    // What the viewer drew stops short of the edges: nothing was cut off.
    EXPECT_EQ(ink(636, 50, 639, 479), 0);
    EXPECT_EQ(ink(0, 470, 639, 479), 0);
}

}  // namespace

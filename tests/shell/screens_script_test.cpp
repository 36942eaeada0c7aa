// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "support/shot.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace {

// 6-bit palette components as the frame shows them.
std::uint32_t rgb6(int r, int g, int b) {
    // Adding 31, half of 63 rounded down, before dividing rounds to the nearest step: 20 becomes
    // 5131 / 63 = 81, and 63 becomes 255.
    auto e = [](int c) { return static_cast<std::uint32_t>((c * 255 + 31) / 63); };
    return e(r) << 16 | e(g) << 8 | e(b);
}
const std::uint32_t light_green = rgb6(20, 50, 5), mid_green = rgb6(0, 30, 0), blue_grey = rgb6(15, 15, 30),
                    white = rgb6(63, 63, 63), black = 0;

TEST(screens_script, walks_logo_menu_help_game_initials_and_scores_and_ends_with_0) {
    fs::path dir = fs::path(::testing::TempDir()) / ("screens_script_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(game_dir(), dir, fs::copy_options::recursive);
    fs::remove(dir / "scores");
    {
        // Nine records and an empty place, so a game left at once earns it.
        std::ifstream in(std::string(MARVOLAN_SOURCE_DIR) + "/data/scores/default_scores.txt");
        std::ofstream out(dir / "scores", std::ios::binary);
        std::string line;
        for (int i = 0; i < 9 && std::getline(in, line); ++i) out << line << "\r\n";
        out << "*** 0\r\n";
    }
    // The cd happens in the shell that run() starts, so this process keeps its own working
    // directory.
    run_result r = run("cd " + dir.string() + " && " + headless_runner() + " --dir . --max-ticks 5000 --script " +
                       MARVOLAN_SOURCE_DIR + "/scripts/screens.script");
    ASSERT_EQ(r.code, 0) << r.err;

    shot logo, menu, help, initials, scores;
    // shot::read also refuses sizes other than 640 by 480. at() indexes by that width without a
    // bounds check, so these must pass before a pixel is read.
    ASSERT_TRUE(logo.read(dir / "logo.png"));
    ASSERT_TRUE(menu.read(dir / "menu.png"));
    ASSERT_TRUE(help.read(dir / "help.png"));
    ASSERT_TRUE(initials.read(dir / "initials.png"));
    ASSERT_TRUE(scores.read(dir / "scores.png"));
    EXPECT_EQ(logo.at(127, 47), light_green);
    EXPECT_EQ(logo.at(140, 400), black);                      // the row's strip, four fruit on it
    EXPECT_GT(menu.count(mid_green, 0, 439, 639, 460), 300);  // the foot line
    EXPECT_GT(help.count(white, 10, 73, 639, 470), 3000);     // the shipped text
    EXPECT_GT(initials.count(blue_grey, 220, 300, 400, 397), 10000);
    EXPECT_EQ(initials.at(250, 409), white);  // the cursor, back on the first letter
    // Rows are 30 pixels apart, from y = 105 for the first to 375 for the tenth.
    for (int row = 1; row <= 10; ++row) EXPECT_EQ(scores.at(230, 75 + 30 * row), blue_grey) << row;

    std::string table = slurp((dir / "scores").string());
    // The last record is 7 bytes: three initials, a space, one digit and the line end. It has
    // taken the place of *** 0. A table under 7 bytes would wrap the offset and make substr throw.
    EXPECT_EQ(table.substr(table.size() - 7), "ABC 0\r\n");

    if (const char* docs = std::getenv("MARVOLAN_DOCS_DIR"))
        for (const char* name : {"logo.png", "menu.png", "help.png", "initials.png", "scores.png"})
            fs::copy_file(dir / name, fs::path(docs) / name, fs::copy_options::overwrite_existing);
    // A failed ASSERT returns before this, leaving the folder with its pictures behind; a failed
    // EXPECT does not.
    fs::remove_all(dir);
}

}  // namespace

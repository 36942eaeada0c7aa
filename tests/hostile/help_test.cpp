// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A help file of binary junk: drawn as far as the font has glyphs for it.
#include <random>

#include "hostile/hostile_dir.h"

namespace {

using hostile_help = hostile::game_dir_copy;

TEST_F(hostile_help, binary_junk_shows_and_the_menu_comes_back) {
    std::mt19937 rng(11);
    std::string junk(200000, '\0');
    for (char& c : junk) c = static_cast<char>(rng());
    write("help.txt", junk);
    play(hostile::through_help("150 shot " + shot_file("help.png") + "\n"));
    expect_clean_end();
    shot s;
    ASSERT_TRUE(s.read(shot_file("help.png")));
    EXPECT_GT(s.count(hostile::white, 0, 0, 200, 24), 100);  // the title
}

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Sprite files of no bytes and of ten megabytes.
#include <random>

#include "hostile/hostile_dir.h"

namespace {

using hostile_sprites = hostile::game_dir_copy;

// Every read past the end gives 0xFF: the hand is a white square.
TEST_F(hostile_sprites, an_empty_sprite_file_shows_a_white_square) {
    write("hand.bmp", "");
    play(hostile::play_through("100 shot " + shot_file("go.png") + "\n"));
    expect_clean_end();
    shot s;
    ASSERT_TRUE(s.read(shot_file("go.png")));
    EXPECT_EQ(s.count(hostile::white, 585, 15, 634, 64), 2500);  // the hand at the go button
}

// Only the first 1518 bytes are read: the sprite looks as it always does.
TEST_F(hostile_sprites, a_sprite_file_of_10_mb_reads_only_its_sprite) {
    play(hostile::play_through("100 shot " + shot_file("usual.png") + "\n"));
    std::mt19937 rng(3);
    std::string tail(10 * 1024 * 1024, '\0');
    for (char& c : tail) c = static_cast<char>(rng());
    for (const char* name : {"hand.bmp", "go.bmp", "strawb.bmp"}) write(name, read(name) + tail);
    play(hostile::play_through("100 shot " + shot_file("go.png") + "\n"));
    expect_clean_end();
    shot usual, s;
    ASSERT_TRUE(usual.read(shot_file("usual.png")));
    ASSERT_TRUE(s.read(shot_file("go.png")));
    EXPECT_TRUE(usual.rgb == s.rgb);
}

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Question files that are not what the game wrote.
#include <random>

#include "hostile/hostile_dir.h"

namespace {

using hostile_questions = hostile::game_dir_copy;

TEST_F(hostile_questions, random_bytes_play_as_far_as_they_go) {
    std::mt19937 rng(7);
    std::string bytes(20000, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    write("qse", bytes);
    play(hostile::play_through());
    expect_clean_end();
}

// The line is read in pieces of 249 characters, each a text of its own.
TEST_F(hostile_questions, a_line_of_100000_characters_is_played_in_pieces) {
    std::string line;
    for (int i = 0; i < 100000; ++i) line += i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 26);
    write("qse", line + "\r\n" + read("qse"));
    play(hostile::play_through("400 shot " + shot_file("question.png") + "\n"));
    expect_clean_end();
    shot s;
    ASSERT_TRUE(s.read(shot_file("question.png")));
    EXPECT_GT(s.count(hostile::white, 0, 70, 610, 170), 1000);  // the question window is full of text
}

}  // namespace

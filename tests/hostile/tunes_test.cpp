// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A tone file of a million numbers, most of them no pitch at all.
#include <random>
#include <sstream>

#include "hostile/hostile_dir.h"

namespace {

using hostile_tunes = hostile::game_dir_copy;

// The first 550 numbers alternate two pitches no other tune uses; the rest,
// junk of every size with a third such pitch among it, must never sound.
TEST_F(hostile_tunes, a_million_numbers_play_their_first_550_and_only_audible_pitches) {
    std::mt19937 rng(5);
    std::string numbers;
    for (int i = 0; i < 1000000; ++i) {
        int v = i < 550 ? 4321 + i % 2 : i % 3 == 0 ? 4323 : static_cast<int>(rng() % 2000001) - 1000000;
        if (i >= 550 && (v == 4321 || v == 4322)) v = 4323;
        numbers += std::to_string(v);
        numbers += i % 10 == 9 ? "\r\n" : " ";
    }
    write("hand.no1", numbers);  // played each time the hand is shown, at sound level 1
    const std::string log = shot_file("speaker.txt");
    play(hostile::play_through(), "--speaker-log " + log);
    expect_clean_end();

    std::istringstream in(slurp(log));
    long long tick = 0;
    int hz = 0, steps = 0;
    while (in >> tick >> hz) {
        EXPECT_GE(hz, 0);
        EXPECT_LE(hz, 20000);
        EXPECT_NE(hz, 4323) << "at tick " << tick;
        steps += hz == 4321 || hz == 4322;
    }
    EXPECT_GT(steps, 0);
    EXPECT_EQ(steps % 550, 0);
}

}  // namespace

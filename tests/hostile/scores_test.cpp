// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Score files of ten thousand lines, of scores out of every range, of long
// initials: the screens show what reads, and a rewrite leaves a valid table.
// A table that cannot be read or may not be written is left as it is.
#include <sys/stat.h>

#include "hostile/hostile_dir.h"

namespace {

using hostile_scores = hostile::game_dir_copy;

namespace fs = std::filesystem;

// The game scores 0 or 10; the initials are typed once the entry screen is up.
std::string play_and_enter_initials(const std::string& shot) {
    return "20 key Return\n80 key Return\n120 key Return\n130 key Return\n200 key Escape\n260 text qqq\n"
           "280 key Return\n300 shot " + shot + "\n320 key Return\n360 key Escape\n";
}

TEST_F(hostile_scores, a_file_of_10000_lines_is_read_for_its_first_ten) {
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "AAA 0\r\n";
    write("scores", lines);
    use_fixture_questions();
    play(play_and_enter_initials(shot_file("table.png")));
    expect_clean_end();
    const std::string table = read("scores");
    EXPECT_TRUE(hostile::valid_table(table));
    EXPECT_EQ(table.substr(0, 4), "QQQ ");
    shot s;
    ASSERT_TRUE(s.read(shot_file("table.png")));
    EXPECT_EQ(s.count(hostile::white, 0, 430, 639, 479), 0);  // no rows run off the screen
}

TEST_F(hostile_scores, scores_out_of_range_and_long_initials) {
    write("scores",
          "ABCDEFGHI 30000\r\n"
          "BIG 99999999999999999999\r\n"
          "TOP 32767\r\n"
          "ONE 32768\r\n"
          "NEG -5\r\n"
          "LOW -99999999999999999999\r\n"
          "MIN -32768\r\n");
    use_fixture_questions();
    play(play_and_enter_initials(shot_file("table.png")));
    expect_clean_end();
    const std::string table = read("scores");
    EXPECT_TRUE(hostile::valid_table(table)) << table;
    // Clamped to the 16-bit range; the long initials' line does not read. The
    // fixture's first question is answered wrong.
    for (const char* kept : {"BIG 32767\r\n", "TOP 32767\r\n", "ONE 32767\r\n", "LOW -32768\r\n", "QQQ 0\r\n"})
        EXPECT_NE(table.find(kept), std::string::npos) << kept;
    EXPECT_EQ(table.find("ABC"), std::string::npos);
}

// The score screen from the menu shows what it can of a damaged file.
TEST_F(hostile_scores, the_score_screen_shows_a_damaged_file_and_leaves_it_alone) {
    std::string lines = "ABCDEFGHI 30000\r\n-12 x\r\n\r\n\x01\x02\x03 4\r\nOK 5 6\r\n";
    for (int i = 0; i < 10000; ++i) lines += "ZZZ " + std::to_string(100000 - i) + "\n";
    write("scores", lines);
    play("20 key Return\n80 key Down\n100 key Return\n150 shot " + shot_file("table.png") +
         "\n200 key Escape\n250 key Escape\n");
    expect_clean_end();
    EXPECT_EQ(read("scores"), lines);
    shot s;
    ASSERT_TRUE(s.read(shot_file("table.png")));
    EXPECT_GT(s.count(hostile::white, 230, 80, 360, 400), 1000);
}

// The game plays on with a table in memory, shows the entry in it, says once
// why the table cannot be written, and keeps the entry for later in the
// player's pending file beside it; the table stays exactly as it was.
TEST_F(hostile_scores, a_table_that_cannot_be_read_or_written_is_kept_as_it_is) {
    struct {
        const char* what;
        int mode;  // of a regular file; -1 a FIFO, -2 a directory
        const char* reason;
    } cases[] = {
        {"unreadable", 0000, "Permission denied"},
        {"write only", 0200, "Permission denied"},
        {"read only", 0444, "Permission denied"},
        {"a FIFO", -1, "not a regular file"},
        {"a directory", -2, "Is a directory"},
    };
    play_as_player();
    use_fixture_questions();
    const fs::path pending = dir / ("scores.pending." + std::to_string(::geteuid() == 0 ? nobody : ::geteuid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path table = dir / "scores";
        fs::remove(pending);
        fs::remove_all(table);
        fs::remove(dir / "scores.lock");
        std::string lines;
        for (int i = 0; i < 10; ++i) lines += "LOW -5\r\n";
        if (c.mode >= 0) {
            write("scores", lines);
            fs::permissions(table, fs::perms(c.mode));
        } else if (c.mode == -1) {
            ASSERT_EQ(::mkfifo(table.c_str(), 0644), 0);
        } else {
            fs::create_directory(table);
        }
        const auto kind = fs::symlink_status(table).type();
        const std::string bytes = hostile::contents(table);
        const std::string picture = shot_file(std::string("table_") + std::to_string(c.mode + 2) + ".png");
        play(play_and_enter_initials(picture));
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err,
                  "MARVOLAN: the scores are kept for later: " + table.string() + ": " + c.reason + "\n");
        EXPECT_EQ(hostile::contents(pending), "QQQ 0\r\n");
        EXPECT_EQ(fs::symlink_status(table).type(), kind);
        EXPECT_EQ(hostile::contents(table), bytes);
        if (c.mode >= 0) {
            EXPECT_EQ(fs::status(table).permissions(), fs::perms(c.mode));
        }
        EXPECT_FALSE(fs::exists(dir / "scores.lock"));
        // The score screen after the entry shows the table in memory: ten rows.
        shot s;
        ASSERT_TRUE(s.read(picture));
        EXPECT_GT(s.count(hostile::white, 230, 350, 360, 375), 20);
    }
}

}  // namespace

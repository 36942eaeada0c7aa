// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "scores/score_file.h"
#include "scores/screen_dir.h"

namespace {

using namespace std::string_literals;
using score_file = screen_dir;

// Passes bytes through a real file in the fixture's scratch directory and flattens what was read,
// so "AAA 90\r\n" comes back as "AAA=90;". The array holds 32 records, so max must not be larger.
std::string records_of(const std::string& bytes, int max = 32) {
    screen_dir::write_file("scores", bytes);
    score_record r[32];
    int n = read_score_records("scores", r, max);
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string(r[i].initials) + "=" + std::to_string(r[i].score) + ";";
    return out;
}

TEST_F(score_file, reads_the_records_that_read_cleanly_in_order) {
    struct {
        const char* what;
        // A std::string, not a C string, because one case has a zero byte inside a line and would
        // otherwise end there.
        std::string bytes;
        std::string records;
    } cases[] = {
        {"dos lines", "AAA 90\r\nB.C 50\r\n*** 0\r\n", "AAA=90;B.C=50;***=0;"},
        {"unix lines", "AAA 90\nBBB 50\n", "AAA=90;BBB=50;"},
        {"carriage returns alone", "AAA 90\rBBB 50\rCCC 40", "AAA=90;BBB=50;CCC=40;"},
        {"mixed line ends", "AAA 90\r\nBBB 50\rCCC 40\n\r\rDDD 30\r\n", "AAA=90;BBB=50;CCC=40;DDD=30;"},
        {"no final line end", "AAA 90\r\nBBB 50", "AAA=90;BBB=50;"},
        {"spaces in the initials", "A C 5\r\n   7\r\n", "A C=5;   =7;"},
        {"negative and signed", "AAA -5\r\nBBB +6\r\n", "AAA=-5;BBB=6;"},
        {"empty file", "", ""},
        {"four initials", "ABCD 20\r\nBBB 10\r\n", "BBB=10;"},
        {"no score", "AAA\r\nAAA \r\nBBB 10\r\n", "BBB=10;"},
        {"junk after the score", "AAA 10 x\r\nAAA 10x\r\nBBB 10  \r\n", "BBB=10;"},
        {"blank and short lines", "\r\n\r\nA\r\nBBB 3\r\n", "BBB=3;"},
        {"control bytes", "A\0B 5\r\n\x01\x02\x03 6\r\n\xff\xfe\xfd 7\r\nCCC 8\r\n"s, "CCC=8;"},
        {"an endless line", std::string(60000, 'A') + " 5\r\nBBB 4\r\n", "BBB=4;"},
        {"a record past what a table can hold", std::string(70000, '\n') + "BBB 4\r\n", ""},
        {"clamped, not wrapped",
         "AAA 32768\r\nBBB -32769\r\nCCC 99999999999999999999999\r\nDDD 32767\r\nEEE -32768\r\n",
         "AAA=32767;BBB=-32768;CCC=32767;DDD=32767;EEE=-32768;"},
    };
    // Two cases bracket how far the reader goes: a record after a line of 60,000 letters is still
    // found, while one after 70,000 line ends is not. Bad lines are dropped whole and do not stop
    // the records after them.
    for (auto& c : cases) EXPECT_EQ(records_of(c.bytes), c.records) << c.what;
    // The third record is good too, but reading stops once max records are stored.
    EXPECT_EQ(records_of("AAA 1\nBBB 2\nCCC 3\n", 2), "AAA=1;BBB=2;");
}

TEST_F(score_file, a_missing_or_short_table_is_filled_up_to_ten_with_stars_and_0) {
    score_record t[num_scores];
    read_score_table("missing", t);
    for (auto& r : t) {
        EXPECT_STREQ(r.initials, "***");
        EXPECT_EQ(r.score, 0);
    }
    // The bad line leaves no gap: BBB moves up to the second place, and the stars start at the
    // third.
    write_file("scores", "AAA 40\r\nbad line\r\nBBB 30");
    read_score_table("scores", t);
    EXPECT_STREQ(t[0].initials, "AAA");
    EXPECT_EQ(t[0].score, 40);
    EXPECT_STREQ(t[1].initials, "BBB");
    EXPECT_EQ(t[1].score, 30);
    for (int i = 2; i < num_scores; ++i) EXPECT_STREQ(t[i].initials, "***");

    // A table edited by hand into another order is put best first, and equal
    // scores keep the file's order.
    write_file("scores", "LOW -2\nAAA 10\nTIE 20\nBBB 20\nTOP 30\n");
    read_score_table("scores", t);
    std::string order;
    for (auto& r : t) order += std::string(r.initials) + "=" + std::to_string(r.score) + ";";
    // The fillers take the lowest score read, here -2, and come after LOW. With 0 they would stand
    // above a real entry and break the best-first order.
    EXPECT_EQ(order, "TOP=30;TIE=20;BBB=20;AAA=10;LOW=-2;***=-2;***=-2;***=-2;***=-2;***=-2;");
}

score_record entry(int first) {
    return {{'N', 'E', 'W', 0}, static_cast<std::int16_t>(first)};
}

// These lines take 79 bytes, so a rewrite cut short at the 20 bytes full_disk allows could not
// pass for the old table.
const std::string ten_lines = "AAA 90\r\nBBB 80\r\nCCC 70\r\nDDD 60\r\nEEE 50\r\n"
                              "FFF 40\r\nGGG 30\r\nHHH 20\r\nIII 10\r\nJJJ 0\r\n";

TEST_F(score_file, writes_ten_dos_lines_and_leaves_no_other_file) {
    write_file("scores", "old");
    // Group write is set so that this mode differs from the 0644 a new file gets below; finding it
    // again afterwards shows it was carried over to the rewritten table.
    std::filesystem::permissions("scores", std::filesystem::perms(0664));
    // The rows are deliberately out of order (700, -3, 0, 3 and up): the writer must keep the
    // order it is given and not sort.
    score_record t[num_scores] = {{"ZZZ", 700}, {"A.*", -3}, {"   ", 0}};
    for (int i = 3; i < num_scores; ++i) t[i] = entry(i);
    ASSERT_TRUE(write_score_table("scores", t));
    EXPECT_EQ(read_file("scores"), "ZZZ 700\r\nA.* -3\r\n    0\r\nNEW 3\r\nNEW 4\r\nNEW 5\r\nNEW 6\r\n"
                                   "NEW 7\r\nNEW 8\r\nNEW 9\r\n");
    // One name alone means that no temporary file stays behind after a successful write.
    EXPECT_EQ(names(), "scores ");
    // A shared table stays shared; a new one is the player's to write.
    EXPECT_EQ(std::filesystem::status("scores").permissions(), std::filesystem::perms(0664));
    // The mode of a new file depends on the process's umask, so it is fixed for this write and
    // then put back for the tests that follow.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(write_score_table("fresh", t));
    ::umask(mask);
    EXPECT_EQ(std::filesystem::status("fresh").permissions(), std::filesystem::perms(0644));
    score_record back[num_scores];
    // Read as plain records, since read_score_table would sort them and hide a change of order.
    // Initials of three blanks must survive the round trip too.
    ASSERT_EQ(read_score_records("scores", back, num_scores), num_scores);
    EXPECT_STREQ(back[2].initials, "   ");
    EXPECT_EQ(back[0].score, 700);
    EXPECT_EQ(back[1].score, -3);
}

TEST_F(score_file, a_write_that_cannot_finish_leaves_the_old_table_as_it_was) {
    score_record t[num_scores];
    for (int i = 0; i < num_scores; ++i) t[i] = entry(100 - i);

    write_file("scores", ten_lines);
    // Declared outside the block, and true at first, so that the result can be checked after
    // full_disk has gone and only a reported failure passes. The limit covers the whole process,
    // including any file the test run itself writes.
    bool written = true;
    {
        full_disk full;
        written = write_score_table("scores", t);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(read_file("scores"), ten_lines);
    // The half-written file must be gone as well, not only the old table kept.
    EXPECT_EQ(names(), "scores ");

    // The table's own name is taken by a directory.
    std::filesystem::create_directory("other");
    // A file cannot be renamed over a directory, so this write fails at a later point than the one
    // on the full disk, and must clean up just the same.
    EXPECT_FALSE(write_score_table("other", t));
    EXPECT_TRUE(std::filesystem::is_directory("other"));
    EXPECT_EQ(names(), "other scores ");
}

// Links planted at the old temporary name, at the table itself and at names
// a writer of this process could choose: none is followed.
TEST_F(score_file, a_rewrite_follows_no_link) {
    namespace fs = std::filesystem;
    write_file("victim", "keep me\n");
    write_file("scores", ten_lines);
    // Writing through this link would change victim. The fifty links below point at a name that
    // does not exist, so opening one for writing without care would create "missing", which is
    // checked afterwards.
    fs::create_symlink("victim", "scores.tmp");
    for (int n = 0; n < 50; ++n)
        fs::create_symlink("missing", "scores.new." + std::to_string(::getpid()) + "." + std::to_string(n));
    score_record t[num_scores];
    for (int i = 0; i < num_scores; ++i) t[i] = entry(100 - i);
    // Names already taken must not make the writer give up: the save still has to succeed.
    ASSERT_TRUE(write_score_table("scores", t));
    EXPECT_EQ(read_file("victim"), "keep me\n");
    EXPECT_FALSE(fs::exists("missing"));
    // symlink_status looks at the entry itself; status would follow a link and report a regular
    // file even if the table were still a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("scores")));
    EXPECT_EQ(read_file("scores").substr(0, 9), "NEW 100\r\n");

    // A table that is a link is replaced, not written through.
    fs::remove("scores");
    fs::create_symlink("victim", "scores");
    ASSERT_TRUE(write_score_table("scores", t));
    EXPECT_EQ(read_file("victim"), "keep me\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("scores")));
}

}  // namespace

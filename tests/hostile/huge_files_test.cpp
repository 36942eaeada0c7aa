// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Huge data files: each reader stops where its format can hold nothing more
// that matters, so a file of gigabytes costs no more than a small one. What a
// read costs is counted in bytes read, from /proc/self/io.
#include <fstream>
#include <functional>

#include "gfx/bitmap.h"
#include "hostile/hostile_dir.h"
#include "scores/help_line.h"
#include "scores/score_file.h"

namespace {

namespace fs = std::filesystem;

long long bytes_read_so_far() {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

// `filler` of `size` bytes (a hole when it is 0), then `tail`.
void make_file(const fs::path& p, long long size, char filler, const std::string& tail) {
    {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        if (filler != 0) {
            const std::string block(1 << 16, filler);
            for (long long n = 0; n < size; n += static_cast<long long>(block.size())) out << block;
        }
    }
    if (filler == 0) fs::resize_file(p, static_cast<std::uintmax_t>(size));
    std::ofstream(p, std::ios::binary | std::ios::app) << tail;
}

TEST(huge_files, are_read_no_further_than_their_format_can_matter) {
    const fs::path p = fs::path(::testing::TempDir()) / ("huge_" + std::to_string(::getpid()));
    struct {
        const char* what;
        long long size;
        char filler;
        std::string tail;
        std::function<bool()> tail_read;
    } cases[] = {
        {"a score table of 2 GB of one line", 2LL << 30, 0, "\nBBB 4\r\n",
         [&] {
             score_record r[10];
             return read_score_records(p.c_str(), r, 10) > 0;
         }},
        {"a help text of 8 MB of carriage returns", 8 << 20, '\r', "late\n",
         [&] {
             help_stream in;
             in.file = std::fopen(p.c_str(), "rb");
             char line[300];
             bool seen = false;
             while (!in.failed) {
                 read_help_line(in, line, sizeof line);
                 seen = seen || std::string(line) == "late";
             }
             std::fclose(in.file);
             return seen;
         }},
        {"a tune of 8 MB of blanks", 8 << 20, ' ', "440\n",
         [&] { return noise(p.c_str()).duration > 0; }},
    };
    for (auto& c : cases) {
        make_file(p, c.size, c.filler, c.tail);
        const long long before = bytes_read_so_far();
        ASSERT_GE(before, 0);
        EXPECT_FALSE(c.tail_read()) << c.what;
        EXPECT_LT(bytes_read_so_far() - before, 1 << 20) << c.what;
    }
    fs::remove(p);
}

// The game on a score table of 2 GB: it plays, and the new table replaces it.
using hostile_huge = hostile::game_dir_copy;

TEST_F(hostile_huge, a_score_table_of_2_gb_is_replaced_by_a_clean_one) {
    make_file(dir / "scores", 2LL << 30, 0, "");
    play("20 key Return\n80 key Return\n120 key Return\n130 key Return\n200 key Escape\n260 text qqq\n"
         "280 key Return\n320 key Return\n360 key Escape\n");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    const std::string table = read("scores");
    EXPECT_TRUE(hostile::valid_table(table));
    EXPECT_EQ(table.substr(0, 4), "QQQ ");
}

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// An installed game: the program's directory cannot be written, so each
// player keeps a table of their own, made from the stock table on first use.
#include "hostile/hostile_dir.h"

namespace {

namespace fs = std::filesystem;
using player_scores = hostile::game_dir_copy;

std::map<std::string, std::string> files_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) files[e.path().filename().string()] = hostile::contents(e.path());
    return files;
}

// A game of 0 or 10 points, the initials typed, the score screen left.
std::string game_with_initials(const std::string& initials) {
    return "20 key Return\n80 key Return\n120 key Return\n130 key Return\n200 key Escape\n260 text " + initials +
           "\n280 key Return\n320 key Return\n360 key Escape\n";
}

TEST_F(player_scores, a_player_who_may_not_write_the_programs_directory_keeps_a_table_of_their_own) {
    const fs::path base = dir.parent_path();
    struct {
        std::string environment;
        fs::path table;
    } cases[] = {
        {"XDG_DATA_HOME=" + (base / "xdg").string() + " HOME=" + (base / "home").string(),
         base / "xdg/marvolan/scores"},
        {"-u XDG_DATA_HOME HOME=" + (base / "home").string(), base / "home/.local/share/marvolan/scores"},
        // A relative XDG_DATA_HOME is ignored.
        {"XDG_DATA_HOME=xdg HOME=" + (base / "home").string(), base / "home/.local/share/marvolan/scores"},
    };
    std::string stock;
    for (int i = 0; i < 10; ++i) stock += "STK -1\r\n";
    write("scores", stock);
    play_as_player();
    read_only = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        fs::remove_all(base / "xdg");
        fs::remove_all(base / "home");
        fs::create_directory(base / "home");
        environment = c.environment;
        const auto program_dir = files_of(dir);

        play(game_with_initials("qqq"));
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err, "");
        const std::string first = slurp(c.table.string());
        EXPECT_EQ(first.substr(0, 4), "QQQ ");
        EXPECT_EQ(first.substr(first.find("\r\n") + 2), stock.substr(8));
        EXPECT_EQ(fs::status(c.table.parent_path()).permissions(), fs::perms::owner_all);

        // The next game is measured against the player's table, not the stock one.
        play(game_with_initials("rrr"));
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err, "");
        const std::string second = slurp(c.table.string());
        EXPECT_EQ(second.substr(0, 4), "RRR ");
        EXPECT_NE(second.find("QQQ "), std::string::npos);
        EXPECT_TRUE(hostile::valid_table(second));

        const auto after = files_of(dir);
        EXPECT_TRUE(after == program_dir);
    }
}

// A folder a package installed (its marker beside the data) is never written,
// even by a player who may write it, as root may.
TEST_F(player_scores, the_folder_of_a_package_is_never_written_whoever_may_write_it) {
    const fs::path base = dir.parent_path();
    write("scores", "STK -1\r\n");
    write("installed", "a package's folder\n");
    environment = "XDG_DATA_HOME=" + (base / "xdg").string();
    const auto program_dir = files_of(dir);

    play(game_with_initials("qqq"));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(slurp((base / "xdg/marvolan/scores").string()).substr(0, 4), "QQQ ");
    const auto after = files_of(dir);
    EXPECT_TRUE(after == program_dir);
}

// With nowhere of their own to keep it (the home of a system account), the
// player's table lives in memory for the run, and one line says why.
TEST_F(player_scores, a_player_with_nowhere_to_keep_a_table_plays_on_with_one_in_memory) {
    write("scores", "STK -1\r\n");
    play_as_player();
    read_only = true;
    environment = "-u XDG_DATA_HOME HOME=/nonexistent";
    play(game_with_initials("qqq"));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err,
              "MARVOLAN: the scores cannot be kept: /nonexistent/.local/share/marvolan: Permission denied\n");
    EXPECT_EQ(read("scores"), "STK -1\r\n");
    EXPECT_FALSE(fs::exists("/nonexistent"));
}

}  // namespace

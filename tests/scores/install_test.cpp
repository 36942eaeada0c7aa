/*
 * Runs the build's own install step into a scratch prefix, then checks the files it put there, the
 * launcher and a second install over a changed score table. The launcher is tried with a small
 * script in the program's place, so no game starts. Each step works on what the one before left in
 * the prefix.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run.h"

namespace fs = std::filesystem;

namespace {

TEST(install, puts_the_default_scores_and_a_launcher_in_place_and_keeps_a_players_scores) {
    fs::path prefix = fs::path(::testing::TempDir()) / ("install_" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    std::string install = "cmake --install " + fs::path(game_dir()).parent_path().string() + " --prefix " +
                          prefix.string();
    run_result r = run(install);
    ASSERT_EQ(r.code, 0) << r.out << r.err;

    std::string table = slurp((prefix / "lib/marvolan/scores").string());
    // Ten bytes more than the stock text is one carriage return on each of ten lines.
    EXPECT_EQ(table.size(), slurp(std::string(MARVOLAN_SOURCE_DIR) + "/data/scores/default_scores.txt").size() + 10);
    EXPECT_EQ(table.substr(0, 9), "KTX 250\r\n");
    EXPECT_TRUE(fs::exists(prefix / "lib/marvolan/help.txt"));

    // The launcher runs the program in lib/marvolan with the parameters given,
    // also when reached through a link.
    fs::path program = prefix / "lib/marvolan/marvolan";
    fs::remove(program);
    std::ofstream(program) << "#!/bin/sh\necho \"ran $0 with $*\"\n";
    fs::permissions(program, fs::perms::owner_all);
    // The link sits outside bin, so a launcher that went by the link's own directory would look
    // for lib beside the prefix, not in it.
    fs::create_symlink(prefix / "bin/marvolan", prefix / "link");
    r = run((prefix / "link").string() + " a b");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "ran " + (prefix / "bin/../lib/marvolan/marvolan").string() + " with a b\n");

    // Installing again leaves the player's table alone.
    std::ofstream(prefix / "lib/marvolan/scores", std::ios::binary) << "ME! 999\r\n";
    r = run(install);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp((prefix / "lib/marvolan/scores").string()), "ME! 999\r\n");
    fs::remove_all(prefix);
}

}  // namespace

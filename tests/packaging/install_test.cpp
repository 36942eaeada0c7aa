// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// `cmake --install` of the build: exactly the named files, whatever else the
// build directory holds; commands that find their data through a link; valid
// metainfo; the stock score table, and a player's table kept on a second install.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"
#include "support/shot.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> installed(const fs::path& prefix) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(prefix))
        if (!e.is_directory() || e.is_symlink()) names.insert(e.path().lexically_relative(prefix).string());
    return {names.begin(), names.end()};
}

std::vector<std::string> expected() {
    std::istringstream in(slurp(std::string(MARVOLAN_SOURCE_DIR) + "/packaging/installed-files.txt"));
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line);
    return names;
}

TEST(install, a_dirty_build_installs_exactly_the_named_files) {
    const fs::path build = fs::path(game_dir()).parent_path();
    const fs::path prefix = fs::path(::testing::TempDir()) / ("install_" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    // What runs and tests leave in a build: screenshots, logs, a stray temporary table. They go in a
    // folder of their own, so that tests copying the program's directory meanwhile never see a file
    // vanish under them.
    const std::string mark = std::to_string(::getpid());
    const fs::path left_over = fs::path(game_dir()) / ("left_over_" + mark);
    fs::create_directories(left_over);
    std::vector<fs::path> dirt = {left_over / "shot.png", left_over / "speaker.txt", left_over / "scores.tmp",
                                  build / "packaging/icons" / (mark + ".png")};
    for (const fs::path& p : dirt) std::ofstream(p) << "left over\n";
    run_result r = run("cmake --install " + build.string() + " --prefix " + prefix.string());
    for (const fs::path& p : dirt) fs::remove(p);
    fs::remove(left_over);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    EXPECT_EQ(installed(prefix), expected());
    fs::remove_all(prefix);
}

TEST(install, commands_are_relative_links_that_run_the_programs_with_their_data_and_metainfo_is_valid) {
    const fs::path build = fs::path(game_dir()).parent_path();
    const fs::path prefix = fs::path(::testing::TempDir()) / ("install_run_" + std::to_string(::getpid()));
    fs::remove_all(prefix);
    const std::string install = "cmake --install " + build.string() + " --prefix " + prefix.string();
    ASSERT_EQ(run(install).code, 0);

    for (const char* name : {"marvolan", "marvolan-headless", "marvolan-pack"}) {
        const fs::path link = prefix / "bin" / name;
        ASSERT_TRUE(fs::is_symlink(link)) << name;
        EXPECT_TRUE(fs::read_symlink(link).is_relative()) << name;
        EXPECT_TRUE(fs::equivalent(link, prefix / "lib/marvolan" / name)) << name;
    }
    // The metainfo with the menu entry and icons it names, as installed.
    run_result r = run("appstreamcli validate-tree --no-net " + prefix.string());
    EXPECT_EQ(r.code, 0) << r.out << r.err;

    // Moved elsewhere, the install still works: the links are relative, the
    // programs find their directory through their own real path.
    const fs::path moved = prefix.string() + "_moved";
    fs::remove_all(moved);
    fs::rename(prefix, moved);
    std::ofstream(moved / "menu.script") << "300 shot menu.png\n320 key Escape\n";
    r = run("cd " + moved.string() + " && bin/marvolan-headless --script menu.script");
    ASSERT_EQ(r.code, 0) << r.err;
    shot menu;
    EXPECT_TRUE(menu.read(moved / "menu.png"));
    EXPECT_GT(menu.count(0xffffff, 0, 0, 639, 479), 1000) << "the menu's words";

    std::string table = slurp((moved / "lib/marvolan/scores").string());
    EXPECT_EQ(table.size(), slurp(std::string(MARVOLAN_SOURCE_DIR) + "/data/scores/default_scores.txt").size() + 10);
    EXPECT_EQ(table.substr(0, 9), "KTX 250\r\n");

    // Installing again leaves the player's table alone.
    fs::rename(moved, prefix);
    std::ofstream(prefix / "lib/marvolan/scores", std::ios::binary) << "ME! 999\r\n";
    r = run(install);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(slurp((prefix / "lib/marvolan/scores").string()), "ME! 999\r\n");
    fs::remove_all(prefix);
}

}  // namespace

// The commands of the README's headless section, run exactly as written from
// a copy of the checkout: each must end with 0 and leave its files where the
// user stands, none in the program's directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"
#include "support/shot.h"

namespace fs = std::filesystem;

namespace {

// The lines of the ```sh blocks in the section that starts with `heading`.
std::vector<std::string> commands_of(const std::string& readme, const std::string& heading) {
    std::istringstream in(readme);
    std::vector<std::string> out;
    bool in_section = false, in_block = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) in_section = line == heading;
        if (!in_section) continue;
        if (line.rfind("```", 0) == 0) in_block = !in_block && line == "```sh";
        else if (in_block && !line.empty()) out.push_back(line);
    }
    return out;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// The files a runner command line says it writes: its log, its last frame and
// its script's shots.
std::vector<std::string> outputs_of(const std::string& command, const fs::path& here) {
    std::vector<std::string> files, w = words(command);
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i] == "--speaker-log" || w[i] == "--shot-on-exit") files.push_back(w[i + 1]);
        if (w[i] == "--script") {
            std::istringstream script(slurp((here / w[i + 1]).string()));
            for (std::string line; std::getline(script, line);) {
                std::vector<std::string> e = words(line);
                if (e.size() >= 3 && e[1] == "shot") files.push_back(e[2]);
            }
        }
    }
    return files;
}

std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().string());
    return names;
}

TEST(readme, the_headless_commands_run_as_written_and_write_where_the_user_stands) {
    const std::string readme = slurp(std::string(MARVOLAN_SOURCE_DIR) + "/README.md");
    const std::vector<std::string> commands = commands_of(readme, "## The headless runner");
    ASSERT_FALSE(commands.empty()) << "no ```sh block in the headless section";

    fs::path here = fs::path(::testing::TempDir()) / ("readme_" + std::to_string(::getpid()));
    fs::remove_all(here);
    fs::create_directories(here / "build");
    fs::copy(game_dir(), here / "build/game", fs::copy_options::recursive);
    fs::copy(fs::path(MARVOLAN_SOURCE_DIR) / "scripts", here / "scripts", fs::copy_options::recursive);
    const std::set<std::string> game_files = listing(here / "build/game");

    const std::regex log_line("[0-9]+ [0-9]+");
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        run_result r = run("cd " + here.string() + " && " + command);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_FALSE(r.out.empty());
        for (const std::string& file : outputs_of(command, here)) {
            SCOPED_TRACE(file);
            fs::path p = here / file;
            ASSERT_TRUE(fs::is_regular_file(p));
            if (p.extension() == ".png") {
                shot s;
                EXPECT_TRUE(s.read(p));
                continue;
            }
            std::istringstream log(slurp(p.string()));
            int lines = 0;
            for (std::string line; std::getline(log, line); ++lines) EXPECT_TRUE(std::regex_match(line, log_line)) << line;
            EXPECT_GT(lines, 0);
        }
        EXPECT_EQ(listing(here / "build/game"), game_files) << "a file landed in the program's directory";
    }
    fs::remove_all(here);
}

}  // namespace

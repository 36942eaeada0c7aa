// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The commands of the README's headless and pack-tool sections, run exactly
// as written from a copy of the checkout: each must end with 0 and leave the
// files it names where the user stands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pack/workbook.h"
#include "support/run.h"
#include "support/shot.h"

namespace fs = std::filesystem;

namespace {

// The lines of the ```sh blocks in the section or subsection that starts
// with `heading`, up to the next heading.
std::vector<std::string> commands_of(const std::string& readme, const std::string& heading) {
    std::istringstream in(readme);
    std::vector<std::string> out;
    bool in_section = false, in_block = false;
    for (std::string line; std::getline(in, line);) {
        if (!in_block && (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0)) in_section = line == heading;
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

const fs::path source = MARVOLAN_SOURCE_DIR;

std::vector<std::string> readme_commands(const std::string& heading) {
    std::vector<std::string> commands = commands_of(slurp((source / "README.md").string()), heading);
    EXPECT_FALSE(commands.empty()) << "no ```sh block under " << heading;
    return commands;
}

// Where the user stands: a fresh folder with the build's game in build/game.
fs::path checkout_copy(const std::string& name) {
    fs::path here = fs::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(here);
    fs::create_directories(here / "build");
    fs::copy(game_dir(), here / "build/game", fs::copy_options::recursive);
    return here;
}

TEST(readme, the_headless_commands_run_as_written_and_write_where_the_user_stands) {
    const std::vector<std::string> commands = readme_commands("## The headless runner");
    fs::path here = checkout_copy("readme");
    fs::copy(source / "scripts", here / "scripts", fs::copy_options::recursive);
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

TEST(readme, the_pack_tool_commands_run_as_written_and_write_what_they_name) {
    const std::vector<std::string> commands = readme_commands("### Packs from other quiz tools");
    fs::path here = checkout_copy("readme_pack");
    fs::create_directories(here / "data");
    fs::copy(source / "data/questions", here / "data/questions", fs::copy_options::recursive);
    // The user's own packs.
    const struct {
        const char* fixture;
        const char* as;
    } packs[] = {{"sample.gift", "quiz.gift"}, {"sample.csv", "quiz.csv"},   {"moodle.xml", "quiz.xml"},
                 {"quiz.json", "quiz.json"},   {"task_list.md", "quiz.md"}, {"trivia.txt", "trivia.txt"}};
    for (const auto& p : packs) fs::copy_file(source / "tests/fixtures/formats" / p.fixture, here / p.as);
    ASSERT_TRUE(write_template((here / "quiz.xlsx").string()));
    // A Word document and a PDF, the right choices in bold.
    const std::string questions =
        "qs = [('Which planet is red?', ['Venus', 'Mars', 'Earth', 'Moon'], 1),\n"
        "      ('What is frozen water?', ['Ice', 'Steam', 'Salt', 'Sand'], 0)]\n";
    std::ofstream(here / "documents.py")
        << "import docx\nfrom reportlab.pdfgen import canvas\n" << questions
        << "d = docx.Document()\nc = canvas.Canvas('exam.pdf')\ny = 800\n"
           "for n, (q, cs, right) in enumerate(qs):\n"
           "    d.add_paragraph('%d. %s' % (n + 1, q))\n"
           "    c.setFont('Helvetica', 11)\n"
           "    c.drawString(50, y, '%d. %s' % (n + 1, q))\n"
           "    for k, ch in enumerate(cs):\n"
           "        d.add_paragraph().add_run('%s) %s' % ('abcd'[k], ch)).bold = k == right\n"
           "        c.setFont('Helvetica-Bold' if k == right else 'Helvetica', 11)\n"
           "        c.drawString(65, y - 16 - 14 * k, '%s) %s' % ('abcd'[k], ch))\n"
           "    y -= 100\n"
           "d.save('quiz.docx')\nc.showPage()\nc.save()\n";
    run_result made = run("cd " + here.string() + " && /usr/bin/python3 documents.py");
    ASSERT_EQ(made.code, 0) << made.err;

    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const fs::file_time_type before = fs::file_time_type::clock::now() - std::chrono::seconds(1);
        run_result r = run("cd " + here.string() + " && " + command);
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> w = words(command);
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            if (w[i] == "-o") {
                fs::path p = here / w[i + 1];
                ASSERT_TRUE(fs::is_regular_file(p)) << p;
                EXPECT_GT(fs::file_size(p), 0u) << p;
                EXPECT_GE(fs::last_write_time(p), before) << p << " was not written";
            }
            if (w[i] == "--out") {
                EXPECT_TRUE(fs::is_regular_file(here / w[i + 1] / "index.html")) << w[i + 1];
                EXPECT_TRUE(fs::is_regular_file(here / w[i + 1] / "q001.png")) << w[i + 1];
            }
        }
    }
    fs::remove_all(here);
}

}  // namespace

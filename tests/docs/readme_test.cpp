// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The commands the pages show (README.md, docs/, HACKING.md's runner), run
// exactly as written from a copy of the checkout: each must end with 0 and
// leave the files it names where the user stands. Those that build, install
// or serve are run by a script of CI, which the last test finds for each.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pack/readers/formats.h"
#include "pack/workbook.h"
#include "support/run.h"
#include "support/shot.h"

namespace fs = std::filesystem;

namespace {

// The lines of the ```sh blocks in the section or subsection that starts
// with `heading`, up to the next heading.
std::vector<std::string> commands_of(const std::string& readme, const std::string& heading) {
    // Walks the page line by line with two flags, so a command counts only when it is in the
    // wanted section and in an sh block at once. The result keeps the page's order, and the tests
    // that run it rely on that.
    std::istringstream in(readme);
    std::vector<std::string> out;
    bool in_section = false, in_block = false;
    for (std::string line; std::getline(in, line);) {
        // A heading is looked for only outside an sh block, where a line such as "## note" is a
        // shell comment. The whole line must equal `heading`, hashes included.
        if (!in_block && (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0)) in_section = line == heading;
        if (!in_section) continue;
        // Fences of other languages leave in_block false at both ends, since neither "```csv" nor
        // its closing "```" equals "```sh". Their lines are therefore never taken as commands.
        if (line.rfind("```", 0) == 0) in_block = !in_block && line == "```sh";
        else if (in_block && !line.empty()) out.push_back(line);
    }
    return out;
}

// Splits at whitespace alone and knows nothing of shell quotes, so an argument quoted around a
// space would come out as two words.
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
    // Stops one word short of the end, since each option looked for needs the word after it.
    for (std::size_t i = 0; i + 1 < w.size(); ++i) {
        if (w[i] == "--speaker-log" || w[i] == "--shot-on-exit") files.push_back(w[i + 1]);
        if (w[i] == "--script") {
            // The script's path is taken from `here`, the folder the command itself runs in. Of
            // its lines, those whose second word is "shot" name a file: "40 shot title.png" gives
            // title.png.
            std::istringstream script(slurp((here / w[i + 1]).string()));
            for (std::string line; std::getline(script, line);) {
                std::vector<std::string> e = words(line);
                if (e.size() >= 3 && e[1] == "shot") files.push_back(e[2]);
            }
        }
    }
    return files;
}

// Full paths in a set, so two listings compare equal whatever order the directory was walked in.
// Names alone are kept, so a changed file with the same name does not show.
std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(e.path().string());
    return names;
}

// The root of the checkout, fixed when the test is compiled. Pages and fixtures are read from
// here, while the commands run in a copy.
const fs::path source = MARVOLAN_SOURCE_DIR;

std::vector<std::string> page_commands(const std::string& page, const std::string& heading) {
    std::vector<std::string> commands = commands_of(slurp((source / page).string()), heading);
    // Without this a renamed heading would give an empty list, and a loop over it would pass
    // having run nothing. It is EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    EXPECT_FALSE(commands.empty()) << "no ```sh block under " << heading << " in " << page;
    return commands;
}

// Where the user stands: a fresh folder with the build's game in build/game.
fs::path checkout_copy(const std::string& name) {
    // The process id keeps tests running side by side apart. A folder of that name may still be
    // there, since a failed ASSERT leaves a test before its own remove_all, so it is cleared
    // first.
    fs::path here = fs::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(here);
    // The parent has to exist before the copy below, which makes build/game itself but not the
    // folders above it.
    fs::create_directories(here / "build");
    fs::copy(game_dir(), here / "build/game", fs::copy_options::recursive);
    return here;
}

TEST(readme, the_headless_commands_run_as_written_and_write_where_the_user_stands) {
    const std::vector<std::string> commands = page_commands("HACKING.md", "## The headless runner");
    fs::path here = checkout_copy("readme");
    fs::copy(source / "scripts", here / "scripts", fs::copy_options::recursive);
    // Taken before the first command, as the state that each command must leave unchanged.
    const std::set<std::string> game_files = listing(here / "build/game");

    // Matched against the whole line: "120 440" passes, "120 440 1" does not.
    const std::regex log_line("[0-9]+ [0-9]+");
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // Every command starts in the same folder, so a later one finds what an earlier one wrote.
        run_result r = run("cd " + here.string() + " && " + command);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_FALSE(r.out.empty());
        for (const std::string& file : outputs_of(command, here)) {
            SCOPED_TRACE(file);
            fs::path p = here / file;
            // ASSERT, because the file is opened next and reading a missing one would only add
            // misleading failures.
            ASSERT_TRUE(fs::is_regular_file(p));
            // A picture must decode. Whatever has another extension is taken to be a log and
            // checked line by line.
            if (p.extension() == ".png") {
                shot s;
                EXPECT_TRUE(s.read(p));
                continue;
            }
            std::istringstream log(slurp(p.string()));
            int lines = 0;
            for (std::string line; std::getline(log, line); ++lines) EXPECT_TRUE(std::regex_match(line, log_line)) << line;
            // An empty log would go through the loop above without a single check.
            EXPECT_GT(lines, 0);
        }
        // Compared after each command and not once at the end, so the trace names the command that
        // left the file.
        EXPECT_EQ(listing(here / "build/game"), game_files) << "a file landed in the program's directory";
    }
    fs::remove_all(here);
}

TEST(readme, the_pack_tool_commands_run_as_written_and_write_what_they_name) {
    const std::vector<std::string> commands = page_commands("docs/authoring.md", "## Packs from other quiz tools");
    fs::path here = checkout_copy("readme_pack");
    fs::create_directories(here / "data");
    fs::copy(source / "data/questions", here / "data/questions", fs::copy_options::recursive);
    // The user's own packs.
    const struct {
        // `fixture` is the name in the tree, `as` the name the user's file has in the folder where
        // the page's commands run. A command added to the page with a new input file needs a row
        // here.
        const char* fixture;
        const char* as;
    } packs[] = {{"sample.gift", "quiz.gift"}, {"sample.csv", "quiz.csv"},   {"moodle.xml", "quiz.xml"},
                 {"quiz.json", "quiz.json"},   {"task_list.md", "quiz.md"}, {"trivia.txt", "trivia.txt"}};
    for (const auto& p : packs) fs::copy_file(source / "tests/fixtures/formats" / p.fixture, here / p.as);
    // Files of other vocabularies, read by inference, and a course backup.
    const fs::path shapes = source / "tests/fixtures/shapes";
    fs::copy_file(shapes / "vragen_nl.json", here / "vragen.json");
    fs::copy_file(shapes / "sorular_tr.yaml", here / "sorular.yaml");
    fs::copy_file(shapes / "kviz_cs.xml", here / "kviz.xml");
    fs::copy_file(shapes / "pytania_pl.csv", here / "pytania.csv");
    // With -C the two files sit at the top of the archive under their bare names, not below the
    // fixture's folder.
    ASSERT_EQ(run("tar -czf " + (here / "course.mbz").string() + " -C " + (shapes / "moodle_backup").string() +
                  " moodle_backup.xml questions.xml")
                  .code,
              0);
    // The workbook is made by the program's own writer, not copied from a fixture.
    ASSERT_TRUE(write_template((here / "quiz.xlsx").string()));
    // A Word document and a PDF, the right choices in bold.
    const std::string questions =
        "qs = [('Which planet is red?', ['Venus', 'Mars', 'Earth', 'Moon'], 1),\n"
        "      ('What is frozen water?', ['Ice', 'Steam', 'Salt', 'Sand'], 0)]\n";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before python runs it. In the PDF the first question stands at y 800, its choices at
    // 784, 770, 756 and 742, and the next question at 700. The bold choice is the one whose index
    // equals `right`, so "b) Mars" in the first question.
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
    // The system's interpreter by its full path, whatever python3 comes first in PATH. It needs
    // the docx and reportlab modules, and without the two documents the commands that read them
    // could not run, hence the ASSERT below.
    run_result made = run("cd " + here.string() + " && /usr/bin/python3 documents.py");
    ASSERT_EQ(made.code, 0) << made.err;

    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        // One second of leeway, since a file system may keep times more coarsely than the clock: a
        // file written at 5.7 s could be stamped 5 s and seem older than its command.
        const fs::file_time_type before = fs::file_time_type::clock::now() - std::chrono::seconds(1);
        run_result r = run("cd " + here.string() + " && " + command);
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<std::string> w = words(command);
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            // That the file exists proves little in a folder shared by all the commands, so its
            // size and its time are checked too.
            if (w[i] == "-o") {
                fs::path p = here / w[i + 1];
                ASSERT_TRUE(fs::is_regular_file(p)) << p;
                EXPECT_GT(fs::file_size(p), 0u) << p;
                EXPECT_GE(fs::last_write_time(p), before) << p << " was not written";
            }
            // Here the option names a directory, not a file: it must hold an index page and the
            // picture of the first question.
            if (w[i] == "--out") {
                EXPECT_TRUE(fs::is_regular_file(here / w[i + 1] / "index.html")) << w[i + 1];
                EXPECT_TRUE(fs::is_regular_file(here / w[i + 1] / "q001.png")) << w[i + 1];
            }
        }
    }
    fs::remove_all(here);
}

// The text of the first ```LANG block in the section that starts with `heading`.
std::string block_of(const std::string& page, const std::string& heading, const std::string& lang) {
    // The same walk as in commands_of, but blank lines are kept and each line gets its newline
    // back, since the result is written out as a file.
    std::istringstream in(page);
    std::string out;
    bool in_section = false, in_block = false;
    for (std::string line; std::getline(in, line);) {
        if (!in_block && (line.rfind("## ", 0) == 0 || line.rfind("### ", 0) == 0)) in_section = line == heading;
        if (!in_section) continue;
        if (line.rfind("```", 0) == 0) {
            // The closing fence of the wanted block ends the search, so later blocks of the same
            // language are not added. A block in another language never sets in_block and is
            // passed over.
            if (in_block) return out;
            in_block = line == "```" + lang;
        } else if (in_block) {
            out += line + "\n";
        }
    }
    // Reached with an empty string when the section or the block is not found.
    return out;
}

TEST(readme, a_pack_in_a_minute_checks_and_plays_as_written) {
    const std::string heading = "## A pack in a minute";
    const std::string page = slurp((source / "docs/authoring.md").string());
    const std::vector<std::string> commands = page_commands("docs/authoring.md", heading);
    fs::path here = checkout_copy("readme_minute");
    // The pack is the page's own example, so the text and the commands beside it are tested
    // together.
    std::ofstream(here / "quiz.csv") << block_of(page, heading, "csv");
    // The window's game is stood in for by a program that finds the pack's
    // question file beside itself, as the game would, and says it played.
    fs::path played = here / "played";
    fs::remove(here / "build/game/marvolan");
    // The steps are joined by &&, so `played` is written only if both files were found beside the
    // program. What it then holds is the directory the game was started in.
    std::ofstream(here / "build/game/marvolan")
        << "#!/bin/sh\ncd \"$(dirname \"$0\")\" && test -s qse && test -f help.txt && pwd > " << played.string() << "\n";
    fs::permissions(here / "build/game/marvolan", fs::perms::owner_all);

    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        run_result r = run("cd " + here.string() + " && " + command);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        if (command.find(" check ") != std::string::npos) {
            // The counts are those of the page's CSV example. Changing its questions or stages
            // means changing this line.
            EXPECT_NE(r.out.find("quiz.csv: 1 stages, 2 questions: 0 errors, 0 warnings"), std::string::npos) << r.out;
        }
    }
    ASSERT_TRUE(fs::exists(played)) << "play started no game";
    // pwd ends its line with a newline, which is taken off below. Left on, the path would name
    // nothing and the check that the directory is gone would pass in any case.
    std::string dir = slurp(played.string());
    while (!dir.empty() && dir.back() == '\n') dir.pop_back();
    EXPECT_FALSE(fs::exists(dir)) << "the directory played in is left behind";
    fs::remove_all(here);
}

// The example of "What check tells": its pack, its commands and what the
// first tells, as the page shows them.
TEST(readme, what_check_tells_is_told_as_shown) {
    const std::string heading = "## What check tells";
    const std::string page = slurp((source / "docs/authoring.md").string());
    const std::vector<std::string> commands = page_commands("docs/authoring.md", heading);
    // ASSERT, because both commands are used by index below.
    ASSERT_EQ(commands.size(), 2u);
    fs::path here = checkout_copy("readme_check");
    std::ofstream(here / "quiz.txt") << block_of(page, heading, "txt");
    std::string shown;  // the page's lines of what check tells
    std::istringstream in(page);
    // Gathers lines from the whole page, not just the section, so a line starting with "quiz.txt:"
    // anywhere on it becomes part of the expected output.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("quiz.txt:", 0) == 0) shown += line + "\n";
    run_result all = run("cd " + here.string() + " && " + commands[0]);
    EXPECT_EQ(all.code, 0) << all.err;
    // The whole output must match, in wording and in order.
    EXPECT_EQ(all.out, shown);
    run_result report = run("cd " + here.string() + " && " + commands[1]);
    EXPECT_EQ(report.code, 0) << report.err;
    // The second command must write this file, one finding to a line. The fields are looked for as
    // plain text, so a space after a colon in the JSON would fail the test.
    std::istringstream lines(slurp((here / "findings.jsonl").string()));
    int n = 0;
    for (std::string line; std::getline(lines, line); ++n)
        for (const char* field : {"\"file\":\"quiz.txt\"", "\"line\":", "\"column\":", "\"record\":", "\"kind\":",
                                  "\"severity\":", "\"message\":", "\"question\":"})
            EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
    EXPECT_EQ(n, 2);
    fs::remove_all(here);
}

// The ```sh commands of a page, each with the section it is under; a comment
// after a command is not part of it.
struct shown_command {
    // `section` is the full heading line, hashes included, as the tables of the test below spell
    // it.
    std::string section, text;
};

std::vector<shown_command> shown_commands(const std::string& page) {
    std::istringstream in(page);
    std::vector<shown_command> out;
    std::string section;
    bool in_block = false, in_fence = false;  // a ```sh block; any block, whose '#' lines are no headings
    for (std::string line; std::getline(in, line);) {
        // Headings of every level count, not just "## " and "### " as in commands_of, which is how
        // the commands under "# Marvolan" get a section.
        if (!in_fence && line.rfind("#", 0) == 0) section = line;
        if (line.rfind("```", 0) == 0) {
            in_fence = !in_fence;
            in_block = in_fence && line == "```sh";
            continue;
        }
        if (!in_block) continue;
        // Two spaces before the hash mark a comment: "make  # slow" becomes "make", while "make #
        // slow" stays whole. With no comment, find gives npos and substr takes the full line.
        std::size_t comment = line.find("  #");
        std::string text = line.substr(0, comment);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty() && text[0] != '#') out.push_back({section, text});
    }
    return out;
}

TEST(readme, every_command_a_page_shows_is_run_by_a_test) {
    // The sections whose commands the tests above run.
    const std::set<std::pair<std::string, std::string>> run_here = {
        {"HACKING.md", "## The headless runner"},
        {"docs/authoring.md", "## Packs from other quiz tools"},
        {"docs/authoring.md", "## A pack in a minute"},
        {"docs/authoring.md", "## What check tells"},
    };
    // The sections whose commands a script runs: as written there, or read
    // from the page.
    const struct {
        // With reads_page the runner must contain the page's path, otherwise the text of each
        // command exactly as shown.
        const char *page, *section, *runner;
        bool reads_page;
    } elsewhere[] = {
        {"README.md", "# Marvolan", "scripts/fresh-check", true},
        {"docs/packaging.md", "## Debian", "packaging/check-package", true},
        {"docs/packaging.md", "## Windows", "packaging/windows/check-windows", false},
        {"docs/packaging.md", "## The web build", "web/test/run.sh", false},
        {"docs/authoring.md", "## Packs in the browser", "web/test/packs.test.mjs", true},
        {"docs/authoring.md", "## A class table", "tests/server/server_test.cpp", true},
    };
    // README.md and the pages directly in docs. HACKING.md is not walked, so its entry in run_here
    // is checked by the last loop alone.
    std::vector<std::string> pages = {"README.md"};
    for (const auto& e : fs::directory_iterator(source / "docs"))
        if (e.path().extension() == ".md") pages.push_back("docs/" + e.path().filename().string());
    int shown = 0;
    for (const std::string& page : pages) {
        for (const shown_command& c : shown_commands(slurp((source / page).string()))) {
            SCOPED_TRACE(page + ", " + c.section + ": " + c.text);
            ++shown;
            if (run_here.count({page, c.section})) continue;
            // Stays false for a section in neither table, so commands under a new heading fail
            // until a test or a script is entered for them.
            bool run = false;
            for (const auto& e : elsewhere) {
                if (page != e.page || c.section != e.section) continue;
                std::string script = slurp((source / e.runner).string());
                run = script.find(e.reads_page ? page : c.text) != std::string::npos;
                EXPECT_TRUE(run) << e.runner << (e.reads_page ? " does not read the page" : " does not run it");
            }
            EXPECT_TRUE(run) << "no test runs it";
        }
    }
    // The other direction: an entry whose section was renamed or lost its commands must fail, too.
    for (const auto& [page, section] : run_here)
        EXPECT_FALSE(commands_of(slurp((source / page).string()), section).empty()) << page << " has no " << section;
    EXPECT_GT(shown, 0);
}

// The cells of the rows of the first table under `heading`, header aside.
std::vector<std::vector<std::string>> table_of(const std::string& page, const std::string& heading) {
    std::istringstream in(page);
    std::vector<std::vector<std::string>> rows;
    bool in_section = false;
    for (std::string line; std::getline(in, line);) {
        // Only "## " ends the section here, so a table below a "### " heading still belongs to it.
        if (line.rfind("## ", 0) == 0) in_section = line == heading;
        if (!in_section) continue;
        // Text before the table is skipped, and the first line without a bar after it ends the
        // table.
        if (line.rfind("|", 0) != 0) {
            if (!rows.empty()) break;
            continue;
        }
        std::vector<std::string> cells;
        // The leading bar is cut off so that cells count from 0: "| a | b |" gives "a" and "b",
        // with no empty cell at either end.
        std::istringstream cols(line.substr(1));
        for (std::string cell; std::getline(cols, cell, '|');) {
            while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
            while (!cell.empty() && cell.back() == ' ') cell.pop_back();
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    if (rows.size() >= 2) rows.erase(rows.begin(), rows.begin() + 2);  // the header and its rule
    return rows;
}

TEST(readme, the_authoring_page_names_the_formats_of_the_format_table) {
    const std::string page = slurp((source / "docs/authoring.md").string());
    std::map<std::string, std::vector<std::string>> listed;  // by --from name, the file cell
    for (const auto& row : table_of(page, "## Packs from other quiz tools")) {
        ASSERT_GE(row.size(), 3u);
        // Rows are gathered per name, not overwritten, so that a format listed twice is noticed
        // below.
        listed[row[1]].push_back(row[2]);
    }
    for (format f : all_formats()) {
        if (!f->read || f->ours || f->name.empty()) continue;  // a kind only named, not --from's
        std::string name = "`" + std::string(f->name) + "`";
        SCOPED_TRACE(name);
        ASSERT_EQ(listed.count(name), 1u) << "no row of the format";
        ASSERT_EQ(listed[name].size(), 1u);
        const std::string& file = listed[name].front();
        for (std::string_view e : f->extensions) {
            // Searched for with its backticks, so a short extension is not found inside a longer
            // one.
            EXPECT_NE(file.find("`" + std::string(e) + "`"), std::string::npos) << file << " leaves out " << e;
        }
        if (f->extensions.empty()) {
            EXPECT_EQ(file, "(by content)");
        }
        // Comes last in the loop because `file` refers into the entry being erased. What remains
        // after the loop are rows that match no format.
        listed.erase(name);
    }
    for (const auto& [name, file] : listed) ADD_FAILURE() << name << " is no format of the table";

    // The --from list the page gives, in the table's order.
    std::string names;
    for (const std::string& n : format_names(false)) names += (names.empty() ? "`" : ", `") + n + "`";
    // The page wraps its lines, so newlines become spaces before the sentence is searched for as
    // one string.
    std::string said = page;
    for (char& c : said)
        if (c == '\n') c = ' ';
    EXPECT_NE(said.find("`--from` names the format (" + names + ")"), std::string::npos) << names;
}

// The text of the section that starts with `heading`, up to the next "## ".
std::string section_of(const std::string& page, const std::string& heading) {
    // The newlines on both sides make the heading match as a whole line, not as the start of a
    // longer one.
    std::size_t from = page.find("\n" + heading + "\n");
    if (from == std::string::npos) return "";
    // The search starts at the newline that ends the heading: for a match at 100 and a heading of
    // 10 characters that is 111. The next heading is thus found even when it follows at once.
    std::size_t to = page.find("\n## ", from + heading.size() + 1);
    return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

TEST(readme, the_files_a_newcomer_is_sent_to_are_in_the_tree) {
    const std::string hacking = slurp((source / "HACKING.md").string());
    // What stands for a name of one's own: FORMAT.cpp, tests/LAYER/.
    const std::regex placeholder("[A-Z]{3,}");
    for (const char* heading : {"## A newcomer's path", "## Adding a format"}) {
        SCOPED_TRACE(heading);
        std::string text = section_of(hacking, heading);
        ASSERT_FALSE(text.empty());
        int named = 0;
        // Goes from one pair of backticks to the next. `at` is moved to the closing one below, so
        // the step of the loop finds the next opening one.
        for (std::size_t at = text.find('`'); at != std::string::npos; at = text.find('`', at + 1)) {
            std::size_t end = text.find('`', at + 1);
            if (end == std::string::npos) break;
            std::string path = text.substr(at + 1, end - at - 1);
            at = end;
            // A path has a slash in it, or is a bare file name with one of four endings. Other
            // quoted words, such as names in the code, are left alone.
            bool looks_like_a_path = path.find('/') != std::string::npos ||
                                     std::regex_search(path, std::regex("^[a-zA-Z_.]+\\.(h|cpp|md|txt)$"));
            // Passed over are commands, which have spaces, placeholders in capitals, and what only
            // a build makes.
            if (!looks_like_a_path || path.find(' ') != std::string::npos || std::regex_search(path, placeholder) ||
                path.rfind("build", 0) == 0)
                continue;
            ++named;
            EXPECT_TRUE(fs::exists(source / path)) << path << " is not in the tree";
        }
        // At least four per section, so a change in how the page quotes names cannot leave the
        // test with next to nothing to check.
        EXPECT_GT(named, 3);
    }
}

// The fenced blocks of a section that are not commands, their fences'
// indent taken off.
std::vector<std::string> examples_of(const std::string& page, const std::string& heading) {
    std::istringstream in(section_of(page, heading));
    std::vector<std::string> out;
    enum { outside, commands, example } in_block = outside;
    std::size_t indent = 0;
    for (std::string line; std::getline(in, line);) {
        std::size_t fence = line.find("```");
        // Unlike the other walks, this one takes an indented fence, as a block inside a list item
        // has.
        if (fence != std::string::npos && line.find_first_not_of(' ') == fence) {
            if (in_block != outside) {
                in_block = outside;
            } else if (line.substr(fence) == "```sh") {
                in_block = commands;
            } else {
                in_block = example;
                indent = fence;
                out.emplace_back();
            }
            continue;
        }
        // A line no longer than the indent becomes an empty one, as substr would throw past its
        // end. With an indent of 3, "   a) Mars" gives "a) Mars".
        if (in_block == example) out.back() += (line.size() > indent ? line.substr(indent) : "") + "\n";
    }
    return out;
}

TEST(readme, every_format_has_an_example_on_the_authoring_page_that_reads_as_it) {
    const std::string page = slurp((source / "docs/authoring.md").string());
    std::set<std::string> shown;  // the titles of the formats the examples read as
    fs::path dir = fs::path(::testing::TempDir()) / ("examples_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Picks the format's title out of what the tool writes to its error stream. An example
    // recognised in some other way does not match and fails the test.
    const std::regex read_as(": read as (.*), by its content");
    for (const std::string& example : examples_of(page, "## Packs from other quiz tools")) {
        SCOPED_TRACE(example);
        // Each example replaces the one before under the same .txt name, so the name gives no hint
        // of the format.
        std::ofstream(dir / "example.txt") << example;
        run_result r = run(game_dir() + "/marvolan-pack check " + (dir / "example.txt").string());
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m, read_as)) << r.err;
        shown.insert(m[1]);
    }
    for (format f : all_formats()) {
        // A workbook's example is the CSV it reads as; a Word, OpenDocument or PDF document's the labelled text.
        if (!f->read || f->ours || f->name.empty() || f->name == "xlsx" || f->name == "docx" || f->name == "odt" || f->name == "pdf")
            continue;
        // Compared by title, as that is what the tool prints, while the authoring page's table is
        // checked by name.
        EXPECT_EQ(shown.count(std::string(f->title)), 1u) << "no example of " << f->title;
    }
    fs::remove_all(dir);
}

}  // namespace

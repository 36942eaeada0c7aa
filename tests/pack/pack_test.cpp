// marvolan-pack, run as the program it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quiz/open_text.h"
#include "quiz/question_bank.h"
#include "pack/pack_tool.h"

namespace {

std::string fixture(const std::string& name) { return std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/quiz/" + name; }

}  // namespace

TEST(pack, build_then_unpack_gives_the_source_back) {
    std::vector<std::string> sources = {fixture("game.txt"), fixture("five_stages.txt")};
    if (std::filesystem::exists(shipped_source())) sources.push_back(shipped_source());
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        std::string qse = temp("qse"), back = temp("back.txt");
        run_result b = run(tool() + " build " + source + " -o " + qse);
        ASSERT_EQ(b.code, 0) << b.err;
        run_result u = run(tool() + " unpack " + qse + " -o " + back);
        ASSERT_EQ(u.code, 0) << u.err;
        EXPECT_EQ(u.err, "");
        EXPECT_EQ(slurp(back), slurp(source));
        // Without -o the source goes to standard output.
        EXPECT_EQ(run(tool() + " unpack " + qse).out, slurp(source));
    }
}

TEST(pack, builds_scrambled_dos_lines_that_the_game_reads_back) {
    std::string qse = temp("qse");
    ASSERT_EQ(run(tool() + " build " + fixture("game.txt") + " -o " + qse).code, 0);
    std::string bytes = slurp(qse);
    std::string source = slurp(fixture("game.txt"));
    EXPECT_EQ(bytes.find("Question"), std::string::npos) << "stored in the clear";
    std::size_t lines = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n') {
            ++lines;
            EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r') << "line " << lines;
        }
    }
    EXPECT_EQ(lines, 13u * 5 + 2);  // the blocks and one separator a stage
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    question_stream.open(qse.c_str());
    read_line(question_stream, t);
    load_stage();
    ASSERT_EQ(qs_in_stage, 7);
    EXPECT_STREQ(qs[0].q, "Question m");
    EXPECT_STREQ(qs[6].ans[0], "This is the right answer");
    EXPECT_STREQ(qs[6].ans[3], "Not it");
    load_stage();
    ASSERT_EQ(qs_in_stage, 6);
    EXPECT_STREQ(qs[5].q, "Question mmmmmmmmmmmmm");
    EXPECT_FALSE(question_stream.good());
    question_stream.close();
}

TEST(pack, check_passes_a_clean_pack) {
    run_result r = run(tool() + " check " + fixture("game.txt"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, fixture("game.txt") + ": 2 stages, 13 questions: 0 errors, 0 warnings\n");
}

TEST(pack, check_passes_the_shipped_questions) {
    if (!std::filesystem::exists(shipped_source())) GTEST_SKIP() << "no question source yet";
    run_result r = run(tool() + " check " + shipped_source());
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(pack, check_reports_every_problem_with_its_line) {
    std::string file = fixture("faulty.txt");
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(reported(r.out, file),
              (std::vector<std::string>{
                  "6: error",   // an answer given twice, case and spacing aside
                  "9: error",   // a block of four lines
                  "14: error",  // a question the game takes for a separator
                  "20: error",  // 260 characters
                  "26: error",  // a tab
                  "28: error",  // a 60-character word
                  "28: error",  // ... that the window cuts off
                  "34: error",  // an answer of four lines
                  "38: error",  // 600 characters
                  "38: error",  // ... that run below the question window
              }))
        << r.out;
    EXPECT_NE(r.out.find("faulty.txt: 1 stages, 7 questions: 10 errors, 0 warnings\n"), std::string::npos) << r.out;
}

TEST(pack, check_reports_what_breaks_the_source_format) {
    const std::string block = "Q\nA\nB\nC\nD\n";
    struct {
        const char* what;
        std::string source;
        std::vector<std::string> problems;
    } cases[] = {
        {"clean", "# S\n\n" + block, {}},
        {"no final line feed", "# S\n\nQ\nA\nB\nC\nD", {"7: error"}},
        {"CR LF", "# S\r\n\r\n" + block, {"1: error"}},
        {"blank line first", "\n# S\n\n" + block, {"1: error"}},
        {"two blank lines", "# S\n\n\n" + block, {"3: error"}},
        {"blank line last", "# S\n\n" + block + "\n", {"8: error"}},
        {"title without its space", "#S\n\n" + block, {"1: error"}},
        {"no blank line after the title", "# S\n" + block, {"2: error"}},
        {"block before any title", block + "\n# S\n", {"1: error"}},
        {"empty file", "", {"1: error"}},
        {"five stages", "# 1\n\n# 2\n\n# 3\n\n# 4\n\n# 5\n\n" + block, {"9: warning"}},
        {"a stage of 201", [&] {
             std::string s = "# S\n";
             for (int n = 0; n < 201; ++n) s += "\nQ" + std::to_string(n) + "\nA\nB\nC\nD\n";
             return s;
         }(),
         {"1203: error"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = written("source.txt", c.source);
        run_result r = run(tool() + " check " + file);
        EXPECT_EQ(reported(r.out, file), c.problems) << r.out;
        // Warnings alone leave the pack fit to build.
        bool errors = std::any_of(c.problems.begin(), c.problems.end(),
                                  [](const std::string& p) { return p.find("error") != std::string::npos; });
        EXPECT_EQ(r.code, errors ? 1 : 0);
    }
    std::string file = written("five.txt", "# 1\n\n# 2\n\n# 3\n\n# 4\n\n# 5\n\n" + block);
    EXPECT_NE(run(tool() + " check " + file).out.find("plays with no name and no bonus"), std::string::npos);
}

TEST(pack, build_refuses_what_the_game_would_misread) {
    const std::string sources[] = {"# S\n\nQ\nA\nB\nC\n", "# S\n\n----\nA\nB\nC\nD\n",
                                   "# S\n\n" + std::string(249, 'x') + "\nA\nB\nC\nD\n"};
    for (const std::string& source : sources) {
        std::string file = written("source.txt", source), qse = temp("qse");
        std::filesystem::remove(qse);
        run_result r = run(tool() + " build " + file + " -o " + qse);
        EXPECT_EQ(r.code, 1) << source;
        EXPECT_NE(r.err.find(file + ":3: error:"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(qse));
    }
}

TEST(pack, unpack_shows_a_file_that_ends_inside_a_stage) {
    std::string stored;
    for (const char* line : {"Q1", "A", "B", "C", "D", "Q2", "A"}) {
        std::string s = line;
        close_text(s.data());
        stored += s + "\r\n";
    }
    run_result r = run(tool() + " unpack " + written("qse", stored));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "# \n\nQ1\nA\nB\nC\nD\n\nQ2\nA\n");
    EXPECT_NE(r.err.find(":6: warning: question block cut short"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(":7: warning: the file ends inside a stage"), std::string::npos) << r.err;
}

TEST(pack, refuses_to_guess_what_is_meant) {
    for (const char* args : {"", "build", "build x.txt", "frob x.txt", "check", "check a b", "unpack /no/such/qse"})
        EXPECT_EQ(run(tool() + " " + args).code, 2) << args;
}

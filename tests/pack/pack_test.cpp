// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack, run as the program it is.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "quiz/open_text.h"
#include "quiz/question_bank.h"
#include "pack/pack_tool.h"

namespace {

std::string fixture(const std::string& name) {
    // The path starts from the source tree's directory, set when the tests are compiled, so it
    // does not depend on where they are run.
    return std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/quiz/" + name;
}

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
    // Each line feed must have a carriage return before it. The test of at > 0 comes first so that
    // a line feed at the very start does not read before the string.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n') {
            ++lines;
            EXPECT_TRUE(at > 0 && bytes[at - 1] == '\r') << "line " << lines;
        }
    }
    // The two stages hold 7 and 6 questions, as the game's own reader finds below: 13 blocks of
    // five lines and two separators make 67.
    EXPECT_EQ(lines, 13u * 5 + 2);  // the blocks and one separator a stage
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    question_stream.open(qse.c_str());
    // One line is read into t before the first load_stage(), and none before the second, which
    // goes on from where the first stopped. The calls must keep this order. The results are read
    // from qs and qs_in_stage, which the second call fills anew.
    read_line(question_stream, t);
    load_stage();
    ASSERT_EQ(qs_in_stage, 7);
    EXPECT_STREQ(qs[0].q, "Question m");
    EXPECT_STREQ(qs[6].ans[0], "This is the right answer");
    EXPECT_STREQ(qs[6].ans[3], "Not it");
    load_stage();
    ASSERT_EQ(qs_in_stage, 6);
    EXPECT_STREQ(qs[5].q, "Question mmmmmmmmmmmmm");
    // The second stage must use up the file: a stream still good here would mean that something is
    // left after the last block.
    EXPECT_FALSE(question_stream.good());
    // The stream is not local to this test, so it is closed here and not left open for whoever
    // uses it next.
    question_stream.close();
}

TEST(pack, check_passes_a_clean_pack) {
    std::string file = written("clean.txt",
                               "# One\n\nWhich planet is red?\nMars\nVenus\nEarth\nSaturn\n\n"
                               "How many legs has a spider?\nEight\nSix\nTen\nFour\n\n# Two\n\n"
                               "Who wrote Hamlet?\nWilliam Shakespeare\nJohn Milton\nBen Jonson\nJohn Donne\n");
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, file + ": 2 stages, 3 questions: 0 errors, 0 warnings\n");
}

// Warnings too: no near copies, no answer that gives another away.
TEST(pack, check_passes_the_shipped_questions) {
    if (!std::filesystem::exists(shipped_source())) GTEST_SKIP() << "no question source yet";
    // --strict turns warnings into errors, so exit code 0 means that there is neither kind.
    run_result r = run(tool() + " check --strict " + shipped_source());
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(pack, check_reports_every_problem_with_its_line) {
    std::string file = fixture("faulty.txt");
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 1);
    // The list is compared in order, and a line may appear more than once: 28 and 38 each break
    // two rules. The ten entries are nine errors and one warning, which is what the summary below
    // must say.
    EXPECT_EQ(reported(r.out, file),
              (std::vector<std::string>{
                  "6: error",   // an answer given twice, case and spacing aside
                  "9: error",   // a block of four lines
                  "14: error",  // a question the game takes for a separator
                  "20: error",  // 260 characters
                  "26:6: warning",  // a tab made a space, at its column
                  "28: error",    // a 60-character word that the window cuts off
                  "28:1: error",  // ... itself, at its column
                  "34: error",  // an answer of four lines
                  "38: error",  // 600 characters
                  "38: error",  // ... that run below the question window
              }))
        << r.out;
    EXPECT_NE(r.out.find("faulty.txt: 1 stages, 7 questions: 9 errors, 1 warning\n"), std::string::npos) << r.out;
}

TEST(pack, check_reports_what_breaks_the_source_format) {
    const std::string block = "Q\nA\nB\nC\nD\n";
    struct {
        const char* what;
        std::string source;
        std::vector<std::string> problems;
    } cases[] = {
        {"clean", "# S\n\n" + block, {}},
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
        // The expected code follows from the list: one entry with "error" in it makes it 1, while
        // an empty list or warnings alone leave it 0.
        EXPECT_EQ(r.code, errors ? 1 : 0);
    }
    std::string file = written("five.txt", "# 1\n\n# 2\n\n# 3\n\n# 4\n\n# 5\n\n" + block);
    EXPECT_NE(run(tool() + " check " + file).out.find("plays with no name and no bonus"), std::string::npos);
}

// What editors leave in a file is read as meant, and the pack built is the
// canonical source; a letter the fonts cannot draw is written as an import
// writes it, with a warning.
TEST(pack, our_source_takes_what_editors_leave) {
    const std::string canonical = "# S\n\nWhich is red?\nMars\nVenus\nEarth\nMoon\n";
    struct {
        const char* what;
        std::string source;
        std::vector<std::string> problems;
        std::string built;
    } cases[] = {
        {"CR LF and no final line end", "# S\r\n\r\nWhich is red?\r\nMars\r\nVenus\r\nEarth\r\nMoon", {}, canonical},
        {"blank lines first, between and last, a byte order mark",
         "\xEF\xBB\xBF\n\n# S\n\n\n \t\nWhich is red?\nMars\nVenus\nEarth\nMoon\n\n\n", {}, canonical},
        {"blanks and tabs around lines", "#  S \n\n  Which is red?\t\n\tMars\n\t\tVenus\n Earth \nMoon  \n", {}, canonical},
        {"the code page's letters kept, a dash made plain", "# Caf\xC3\xA9\n\nWhich is red?\nMars\nV\xC3\xA9nus \xE2\x80\x93 Stra\xC3\x9F" "e\nEarth\nMoon\n",
         {"5:7: warning"}, "# Caf\u00e9\n\nWhich is red?\nMars\nV\u00e9nus - Stra\u00dfe\nEarth\nMoon\n"},
        {"a tab inside a line", "# S\n\nWhich is\tred?\nMars\nVenus\nEarth\nMoon\n", {"3:9: warning"}, canonical},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = written("source.txt", c.source);
        run_result r = run(tool() + " import " + file + " --from marvolan");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(reported(r.err, file), c.problems) << r.err;
        EXPECT_EQ(r.out, c.built);
        EXPECT_EQ(run(tool() + " check --strict " + file).code, c.problems.empty() ? 0 : 1);
    }
    std::string file = written("greek.txt", "# S\n\nWhich is \u221e?\n3.14\n3.41\nV\u1ebdnus\n2.72\n");
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find(file + ":3:10: error: '\u221e' (U+221E) cannot be drawn by the game's fonts: it has no plain "
                                "form that the fonts can draw"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(file + ":6:2: warning: the game's fonts cannot draw it: written '\u1ebd' (U+1EBD) as 'e'"),
              std::string::npos)
        << r.out;
}

TEST(pack, a_line_on_its_own_is_told_for_what_it_likely_is) {
    std::string file = written("untitled.txt", "Easy\n\nWhich is red?\nMars\nVenus\nEarth\nMoon\n\nStray\n");
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 1);
    // The block of five lines between the two stray ones draws no error of its own, though no
    // proper title stands above it.
    EXPECT_EQ(reported(r.out, file), (std::vector<std::string>{"1: error", "9: error"})) << r.out;
    EXPECT_NE(r.out.find(file + ":1: error: a line on its own: a stage title starts with '# ' ('# Easy'), a question "
                                "block has five lines\n"),
              std::string::npos)
        << r.out;
    // Both searches must hit the same place: the first mention of a question block is the hint 'a
    // question block has five lines', with no complaint before it about a block of one line.
    EXPECT_EQ(r.out.find("question block"), r.out.find("question block has")) << r.out;
}

TEST(pack, build_refuses_what_the_game_would_misread) {
    const std::string sources[] = {"# S\n\nQ\nA\nB\nC\n", "# S\n\n----\nA\nB\nC\nD\n",
                                   "# S\n\n" + std::string(249, 'x') + "\nA\nB\nC\nD\n"};
    for (const std::string& source : sources) {
        std::string file = written("source.txt", source), qse = temp("qse");
        // Removed first, so that a file found afterwards can only come from this build.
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
        // The text is scrambled in place, as the question file stores it, so it is copied into a
        // string that can be written to. The line end is added afterwards and stays in the clear.
        close_text(s.data());
        stored += s + "\r\n";
    }
    run_result r = run(tool() + " unpack " + written("qse", stored));
    EXPECT_EQ(r.code, 0);
    // No separator was stored, so the title comes out empty, a bare '# '. The cut block is kept
    // with the two lines it has, and the exit code is 0: what can be shown is shown, with
    // warnings.
    EXPECT_EQ(r.out, "# \n\nQ1\nA\nB\nC\nD\n\nQ2\nA\n");
    // These numbers are lines of the stored file, not of the source written out: Q2 is the sixth
    // line stored, but the ninth of the output.
    EXPECT_NE(r.err.find(":6: warning: question block cut short"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(":7: warning: the file ends inside a stage"), std::string::npos) << r.err;
}

TEST(pack, refuses_to_guess_what_is_meant) {
    // Missing or surplus arguments, an unknown command, a file that does not exist and values out
    // of range all count as a tool that could not run. 0 and 201 are tried for --per-stage because
    // a stage of 201 questions is an error to check.
    for (const char* args : {"", "build", "build x.txt", "frob x.txt", "check", "check a b", "unpack /no/such/qse",
                             "import x.gift --per-stage 0", "import x.gift --per-stage 201", "play x.txt --script s"}) {
        run_result r = run(tool() + " " + args);
        EXPECT_EQ(r.code, 2) << args;
        // Usage errors on standard error, nothing on standard output.
        EXPECT_EQ(r.out, "") << args;
        EXPECT_NE(r.err.find("marvolan-pack: "), std::string::npos) << args;
    }
}

TEST(pack, help_goes_to_standard_output) {
    for (const char* args : {"--help", "-h", "build --help", "import --help", "check --help", "play --help"}) {
        run_result r = run(tool() + " " + args);
        EXPECT_EQ(r.code, 0) << args;
        EXPECT_EQ(r.err, "") << args;
        EXPECT_NE(r.out.find("Usage:"), std::string::npos) << args << r.out;
    }
    EXPECT_NE(run(tool() + " --help").out.find("preview"), std::string::npos);
    EXPECT_NE(run(tool() + " import --help").out.find("--strict"), std::string::npos);
}

TEST(pack, version_names_the_licence) {
    run_result r = run(tool() + " --version");
    EXPECT_EQ(r.code, 0) << r.err;
    // rfind() with position 0 can match only at the start, so this asks that the output begin with
    // the text, whatever follows it.
    EXPECT_EQ(r.out.rfind(std::string("marvolan-pack ") + MARVOLAN_VERSION + "\nLicence: MIT for the code, CC BY 4.0 for", 0), 0u)
        << r.out;
}

TEST(pack, reads_standard_input_and_writes_standard_output) {
    std::string qse = temp("qse");
    ASSERT_EQ(run(tool() + " build " + fixture("game.txt") + " -o " + qse).code, 0);
    run_result piped = run(tool() + " build - -o - <" + fixture("game.txt"));
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(piped.out, slurp(qse));
    EXPECT_NE(piped.err.find("<stdin>: read as our source format, by its content"), std::string::npos) << piped.err;
    // A GIFT pack through a pipe.
    run_result gift = run("printf 'Q? {=a ~b ~c ~d}\\n' | " + tool() + " import - --quiet");
    EXPECT_EQ(gift.code, 0) << gift.err;
    // The GIFT text names no category, and a pipe has no file name to take a title from, so this
    // title comes from the tool itself.
    EXPECT_EQ(gift.out, "# Iguanodon\n\nQ?\na\nb\nc\nd\n");
    EXPECT_EQ(gift.err, "");
}

TEST(pack, build_never_writes_what_check_rejects) {
    // A letter with no plain form in our own source: check and build agree, and the old file stays.
    std::string file = written("pi.txt", "# S\n\nWhere is the caf\u221e?\nHere\nThere\nNowhere\nAbroad\n");
    std::string qse = written("qse", "the old question file");
    run_result c = run(tool() + " check " + file);
    run_result b = run(tool() + " build " + file + " -o " + qse);
    EXPECT_EQ(c.code, 1);
    EXPECT_EQ(b.code, 1);
    const std::string said = file + ":3:17: error: '\u221e' (U+221E) cannot be drawn by the game's fonts";
    EXPECT_NE(c.out.find(said), std::string::npos) << c.out;
    EXPECT_NE(b.err.find(said), std::string::npos) << b.err;
    EXPECT_EQ(slurp(qse), "the old question file");
    // So for what does not fit, told by how much.
    std::string wide = written("wide.txt", "# S\n\nQ\n" + std::string(30, 'w') + std::string(20, ' ') + [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "word ";
        return s;
    }() + "\nB\nC\nD\n");
    run_result w = run(tool() + " build " + wide + " -o " + qse);
    EXPECT_EQ(w.code, 1);
    EXPECT_NE(w.err.find(":4: error: the correct answer runs below its window: "), std::string::npos) << w.err;
    EXPECT_NE(w.err.find(" too many)"), std::string::npos) << w.err;
    EXPECT_EQ(slurp(qse), "the old question file");
    // With --strict a warning is an error too.
    std::string five = written("five.txt", "# 1\n\n# 2\n\n# 3\n\n# 4\n\n# 5\n\nQ\nA\nB\nC\nD\n");
    EXPECT_EQ(run(tool() + " build " + five + " -o " + qse).code, 0);
    std::string built = slurp(qse);
    EXPECT_EQ(run(tool() + " build " + five + " -o " + qse + " --strict").code, 1);
    EXPECT_EQ(slurp(qse), built);
}

TEST(pack, outputs_are_renamed_into_place_whole) {
    namespace fs = std::filesystem;
    fs::path dir = temp("out");
    // Whatever an earlier run left is cleared, because the list of names at the end must hold this
    // run's files and nothing else.
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string qse = (dir / "qse").string();
    ASSERT_EQ(run(tool() + " build " + fixture("game.txt") + " -o " + qse).code, 0);
    // The file it replaces keeps its mode.
    fs::permissions(qse, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Renaming puts a new file in the old one's place, so the mode set above survives only if the
    // tool carries it over.
    ASSERT_EQ(run(tool() + " build " + fixture("game.txt") + " -o " + qse).code, 0);
    EXPECT_EQ(fs::status(qse).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A link planted where the output goes is replaced, not written through.
    std::string victim = written("victim", "keep me");
    fs::create_symlink(victim, dir / "source.txt");
    ASSERT_EQ(run(tool() + " unpack " + qse + " -o " + (dir / "source.txt").string()).code, 0);
    // Had the tool opened the link for writing, the pack would have gone into victim. The checks
    // after this one show that the name is now a file with the source in it.
    EXPECT_EQ(slurp(victim), "keep me");
    EXPECT_FALSE(fs::is_symlink(dir / "source.txt"));
    EXPECT_EQ(slurp((dir / "source.txt").string()), slurp(fixture("game.txt")));
    // Nothing but the outputs is left beside them, and a directory that cannot be written is said.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"qse", "source.txt"}));
    run_result r = run(tool() + " build " + fixture("game.txt") + " -o /no/such/dir/qse");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot write /no/such/dir/qse"), std::string::npos) << r.err;
}

// A name that is not a regular file is written to as it is, or refused,
// and never replaced by a file.
TEST(pack, outputs_that_are_not_regular_files_are_written_through_or_refused) {
    namespace fs = std::filesystem;
    fs::path dir = temp("special");
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string qse = (dir / "qse").string();
    ASSERT_EQ(run(tool() + " build " + fixture("game.txt") + " -o " + qse).code, 0);
    const std::string build = tool() + " build " + fixture("game.txt") + " -o ";

    // A FIFO, with a reader on the other end (which gives up if no writer comes).
    const fs::path fifo = dir / "fifo", got = dir / "got";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for writing blocks until there is a reader, so cat is started in the
    // background first. The closing wait lets it finish, or got might be read before all the bytes
    // are in it. Were the FIFO replaced by a file, cat would get no writer, and the timeout ends
    // it.
    run_result piped = run("timeout 10 cat " + fifo.string() + " >" + got.string() + " & " + build + fifo.string() + "; wait");
    EXPECT_EQ(piped.code, 0) << piped.err;
    EXPECT_EQ(slurp(got.string()), slurp(qse));
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);

    // Standard output by a link to it, as /dev/stdout is.
    const fs::path out = dir / "stdout";
    // The link leads to whatever the tool's standard output is, here the regular file got. Unlike
    // the planted link of the test above, it must still be a link afterwards, and the bytes must
    // have gone through it.
    fs::create_symlink("/proc/self/fd/1", out);
    run_result linked = run(build + out.string() + " >" + got.string());
    EXPECT_EQ(linked.code, 0) << linked.err;
    EXPECT_EQ(slurp(got.string()), slurp(qse));
    EXPECT_TRUE(fs::is_symlink(out));

    // A directory is refused.
    run_result folder = run(build + dir.string());
    EXPECT_EQ(folder.code, 2);
    const std::string refused = "marvolan-pack: cannot write " + dir.string() + ": it is a directory\n";
    // Only the end is compared, which leaves room for notes written before the refusal.
    EXPECT_TRUE(folder.err.ends_with(refused)) << folder.err;
    EXPECT_TRUE(fs::is_directory(dir));

    // A null device of the test's own, on a file system of a private mount
    // namespace that allows devices.
    if (::geteuid() != 0) return;
    const fs::path mnt = dir / "mnt";
    fs::create_directory(mnt);
    // The mount is seen only inside the namespace and goes when its shell ends. The steps are
    // joined with &&, so stat prints the type only if all before it worked, and the build went to
    // the device without replacing it. 1 3 is the number of the null device on Linux.
    run_result device = run("unshare -m sh -c 'mount -t tmpfs devices " + mnt.string() + " && mknod " + mnt.string() +
                            "/null c 1 3 && " + build + mnt.string() + "/null && stat -c %F " + mnt.string() +
                            "/null'");
    EXPECT_EQ(device.code, 0) << device.err;
    EXPECT_EQ(device.out, "character special file\n");
}

// An endless standard input is refused once past the limit, with no more
// memory than the limit takes.
TEST(pack, standard_input_is_counted_against_the_limit_as_it_is_read) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's memory is not the tool's: a bounded stream, unmeasured.
    run_result r = run("head -c 200M /dev/zero | " + tool() + " check -");
#else
    // A cap well above the limit, so that an unbounded read fails and does not
    // take the machine's memory.
    run_result r = run("ulimit -v 1500000; " + tool() + " check - </dev/zero");
    rusage children {};
    ::getrusage(RUSAGE_CHILDREN, &children);
    // ru_maxrss is the peak of the largest child waited for so far, so tools run by earlier tests
    // in this process count too. 200 MB leaves room above the 64 MB limit, but not for a reader
    // that takes in everything first.
    EXPECT_LT(children.ru_maxrss, 200 * 1024);  // kB
#endif
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "marvolan-pack: - is larger than the 64 MB a pack may be\n");
}

// Text saved as UTF-16 or UTF-32 with a byte-order mark reads as the same
// text saved as UTF-8; bytes that break the encoding are one error naming it.
TEST(pack, reads_utf16_and_utf32_with_a_byte_order_mark) {
    auto encoded = [](const std::u32string& text, int unit, bool big) {
        std::string out;
        auto put = [&](char32_t u) {
            // The bytes of one unit go out lowest first, or highest first if big. With two bytes,
            // U+201C becomes 1C 20 or 20 1C. The mark put first goes the same way, and so tells
            // the order.
            for (int i = 0; i < unit; ++i) out += static_cast<char>(u >> (8 * (big ? unit - 1 - i : i)) & 0xFF);
        };
        put(0xFEFF);
        for (char32_t c : text) put(c);  // none beyond the first 65,536
        // A character is written as a single unit, with no surrogate pairs, so with unit 2 a text
        // may not go beyond U+FFFF.
        return out;
    };
    const std::u32string csv = U"question,correct,wrong1,wrong2,wrong3\r\nWho wrote \u201cEmma\u201d?,Austen,Bront\u00eb,Eliot,Woolf\r\n";
    const std::u32string gift = U"::T::Who wrote \u201cEmma\u201d? {=Austen ~Bront\u00eb ~Eliot ~Woolf}\n";
    auto utf8 = [](const std::u32string& text) {
        std::string out = "\xEF\xBB\xBF";
        for (char32_t c : text) {
            if (c < 0x80) {
                out += static_cast<char>(c);
            } else if (c < 0x800) {
                // Two bytes serve up to U+07FF: U+00EB becomes C3 AB. The branch below makes
                // three, which reach U+FFFF: U+201C becomes E2 80 9C. The texts above need no
                // more.
                out += static_cast<char>(0xC0 | c >> 6);
                out += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | c >> 12);
                out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
                out += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return out;
    };
    struct {
        const char* name;
        std::u32string text;
        int unit;
        bool big;
    } cases[] = {
        {"utf16le.csv", csv, 2, false},
        {"utf16be.gift", gift, 2, true},
        {"utf32le.gift", gift, 4, false},
        {"utf32be.csv", csv, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = temp(std::string("as_") + (c.unit == 2 ? "16" : "32") + (c.big ? "be" : "le"));
        std::filesystem::create_directories(dir);
        const std::string name = std::string(c.name).substr(std::string(c.name).find('.'));
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the tool is run on it.
        std::ofstream(dir + "/pack" + name, std::ios::binary) << encoded(c.text, c.unit, c.big);
        std::ofstream(dir + "/utf8" + name, std::ios::binary) << utf8(c.text);
        // Run from inside the directory, the tool is given bare names, so no path can make the two
        // outputs differ.
        run_result wide = run("cd " + dir + " && " + tool() + " import --quiet pack" + name);
        run_result plain = run("cd " + dir + " && " + tool() + " import --quiet utf8" + name);
        EXPECT_EQ(wide.code, 0) << wide.err;
        EXPECT_EQ(plain.code, 0) << plain.err;
        // Two empty outputs would also be equal, so the question is looked for before they are
        // compared.
        EXPECT_NE(wide.out.find("\nWho wrote "), std::string::npos) << wide.out;
        // A stage title may be taken from the file's name, which is pack for one run and utf8 for
        // the other. That difference is evened out first; all else must agree.
        EXPECT_EQ(wide.out, std::regex_replace(plain.out, std::regex("# utf8"), "# pack"));
        EXPECT_EQ(wide.err, plain.err);
    }
    // A high surrogate with no low one after it.
    std::string broken = encoded(U"Q? {=a ~b ~c ~d}", 2, false);
    // The mark, 'Q' and '?' take two bytes each, so offset 6 is byte 7 counted from 1, as the
    // message says. The length is given because the first byte put in is zero. Little-endian 00 D8
    // is D800, a high surrogate, and a plain '{' comes after it.
    broken.insert(6, "\x00\xD8", 2);
    const std::string file = written("broken.gift", broken);
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 1);
    // The finding names no line, and this one error is the whole report: nothing of the damaged
    // text is read as a question.
    EXPECT_EQ(r.out, file + ": error: the file is UTF-16 (little-endian) by its byte-order mark, but a surrogate "
                            "stands without its pair at byte 7\n" +
                         file + ": 0 stages, 0 questions: 1 error, 0 warnings\n");
}

TEST(pack, warns_of_questions_that_give_each_other_away) {
    std::string file = written("dupes.txt",
                               "# One\n\n"
                               "In tennis, what is a score of zero called?\nLove\nNil\nDuck\nNought\n\n"  // 3
                               "In tennis, what is a score of 40-40 called?\nDeuce\nAdvantage\nLove\nLet\n\n"  // 9
                               "Which planet is closest to the Sun?\nMercury\nVenus\nMars\nEarth\n\n"  // 15
                               "Which metal is liquid at room temperature?\nMercury\nIron\nTin\nLead\n\n"  // 21
                               "How many legs has an insect?\nSix\nEight\nFour\nTen\n\n"  // 27
                               "How many strings has a violin?\nFour\nSix\nFive\nSeven\n\n"  // 33
                               "# Two\n\n"
                               "How many chambers does the human heart have?\nFour\nTwo\nThree\nFive\n\n"  // 41
                               "Which people built Machu Picchu?\nThe Inca\nThe Aztecs\nThe Maya\nThe Olmecs\n\n"  // 47
                               "How many chambers does a cow's stomach have?\nFour\nTwo\nThree\nSix\n\n"  // 53
                               "Which people built the city of Tenochtitlan?\nThe Aztecs\nThe Maya\nThe Inca\n"
                               "The Olmecs\n\n"  // 59
                               "Which planet is closest to the sun??\nMercury\nVenus\nMars\nJupiter\n\n"  // 66
                               "What is the capital of France?\nParis\nLyon\nNice\nLille\n\n"  // 72
                               "What is the capital of Spain?\nMadrid\nSeville\nBilbao\nValencia\n");  // 78
    // The same question again is a warning; answers offered again in a stage
    // are notes, and none between questions of the same four choices (the
    // Inca and the Aztecs), nor between questions that only share answers
    // (the chambers of a heart and of a cow's stomach).
    run_result r = run(tool() + " check --notes " + file);
    EXPECT_EQ(r.code, 0) << "warnings only";
    EXPECT_EQ(reported(r.out, file), (std::vector<std::string>{
                                         "12: note",     // offers the right answer of line 3
                                         "22: note",     // answered as line 15, in the same stage
                                         "65: warning",  // line 15 again, in another stage
                                     }))
        << r.out;
    EXPECT_NE(r.out.find(file + ":12: note: the answer 'Love' is also the right answer of the question at line 3 "
                                "(\"In tennis, what is a score of zero...\") in this stage"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(file + ":65: warning: the question nearly copies the question at line 15 (\"Which planet "
                                "is closest to the Sun?\"): the same question asked twice"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(reported(run(tool() + " check " + file).out, file), std::vector<std::string>{"65: warning"});
}

// Near copies are told by the words the questions share whatever the
// language: the little words of Hungarian or Portuguese make no copies.
TEST(pack, near_copies_in_any_language) {
    std::string file = fixture("other_languages.txt");
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(reported(r.out, file), (std::vector<std::string>{"83: warning"})) << r.out;
    EXPECT_NE(r.out.find(file + ":83: warning: the question nearly copies the question at line 65"),
              std::string::npos)
        << r.out;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The headless runner as a command-line tool: its own options, and files named
// relative to where it was started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/headless/headless.h"
#include "support/run.h"
#include "support/shot.h"

namespace fs = std::filesystem;

namespace {

// Gives an empty directory that exists. The process id keeps test programs running side by side
// apart, and remove_all clears what an earlier run with the same id left. The caller deletes it
// when done.
fs::path fresh(const std::string& name) {
    fs::path p = fs::path(::testing::TempDir()) / (name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Names only, one level deep: the set shows files added or removed, not changed contents.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

TEST(runner, help_and_version_go_to_standard_output_with_exit_0) {
    run_result r = run(headless_runner() + " --help");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("usage: marvolan-headless", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--speaker-log FILE"), std::string::npos);
    EXPECT_EQ(r.err, "");

    r = run(headless_runner() + " --version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind(std::string("marvolan-headless ") + MARVOLAN_VERSION + "\nLicence: MIT for the code, CC BY 4.0 for", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");

    // An option that merely begins with --help must be refused, with exit code 2 and the message
    // on standard error only.
    r = run(headless_runner() + " --helpful");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("unknown option --helpful"), std::string::npos);
}

TEST(runner, a_program_directory_that_cannot_be_entered_stops_it_with_2_naming_the_directory) {
    fs::path here = fresh("runner_dir");
    std::ofstream(here / "plain") << "not a directory\n";
    // An absolute path that does not exist, a path to a plain file, and a relative name that does
    // not exist.
    for (std::string dir : {(here / "missing").string(), (here / "plain").string(), std::string("missing")}) {
        // The tick limit ends the run soon even if the program starts by mistake.
        run_result r = run("cd " + here.string() + " && " + headless_runner() + " --dir " + dir + " --max-ticks 10");
        EXPECT_EQ(r.code, 2) << dir;
        // The message repeats the directory as it was typed, so a relative name stays relative.
        EXPECT_NE(r.err.find("--dir " + dir + ": "), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "the program started in another directory";
    }
    fs::remove_all(here);
}

TEST(runner, files_named_on_the_command_line_and_in_the_script_are_taken_from_the_start_directory) {
    fs::path here = fresh("runner_start");
    // The program runs in a copy, so stray output cannot land in the real game directory and the
    // listing can be compared afterwards.
    fs::copy(game_dir(), here / "game", fs::copy_options::recursive);
    const std::set<std::string> game_files = names_in(here / "game");
    // The hand's tune sounds at the menu; Escape there ends the program.
    std::ofstream(here / "menu.script") << "300 key Down\n320 shot shots/menu.png\n340 key Escape\n";
    // The script's shot goes into this directory, which is made before the run.
    fs::create_directory(here / "shots");
    // The shell enters `here` first, and --dir then names a different directory, so a path
    // resolved against the wrong one of the two would miss its file.
    run_result r = run("cd " + here.string() + " && " + headless_runner() +
                       " --dir game --script menu.script --shot-on-exit last.png --speaker-log speaker.txt");
    ASSERT_EQ(r.code, 0) << r.err;

    shot menu, last;
    EXPECT_TRUE(menu.read(here / "shots/menu.png"));
    EXPECT_TRUE(last.read(here / "last.png"));
    std::ifstream log(here / "speaker.txt");
    long long tick = 0;
    int hz = 0;
    // A log line is a tick and a frequency. The first must be a tone, not a 0 for silence.
    ASSERT_TRUE(log >> tick >> hz);
    EXPECT_GT(tick, 0);
    EXPECT_GT(hz, 0);
    // The same names as before the run: no picture or log was written into the program's
    // directory.
    EXPECT_EQ(names_in(here / "game"), game_files);
    fs::remove_all(here);
}

TEST(runner, the_speaker_log_is_on_disk_as_the_speaker_changes_not_held_until_the_end) {
    fs::path here = fresh("runner_log");
    headless::options o;
    o.speaker_log = (here / "speaker.txt").string();
    // With this off, the changes go to the file only and speaker_changes stays empty, as checked
    // at the end.
    o.keep_speaker_changes = false;
    headless::backend hb(o);
    platform::install(&hb);
    for (int t = 0; t < 1000; ++t) {
        // Even ticks sound 440 + t and odd ticks are silent, so each call is a change: 440 at tick
        // 0, 0 at tick 1, 442 at tick 2.
        hb.speaker(t % 2 ? 0 : 440 + t);
        hb.wait_until(t + 1);
    }
    // `hb` is still alive here, so nothing its destructor might write can help the test pass.
    std::string text = slurp((here / "speaker.txt").string());
    EXPECT_EQ(text.substr(0, 16), "0 440\n1 0\n2 442\n");
    EXPECT_EQ(text.substr(text.size() - 6), "999 0\n");
    EXPECT_TRUE(hb.speaker_changes.empty());
    fs::remove_all(here);
}

}  // namespace

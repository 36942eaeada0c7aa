// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack play: the runner's options, and where it plays when the
// temporary folder cannot be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "pack/pack_tool.h"

namespace fs = std::filesystem;

namespace {

// The smallest pack these tests need, one question in Aiken form: the options carry the letters
// that the ANSWER line picks from. Each test writes its own copy through written(), so the tests
// share no file.
const std::string one_question = "Which is red?\nA. Mars\nB. Venus\nC. Earth\nD. Moon\nANSWER: A\n";

}  // namespace

TEST(play, headless_without_a_script_is_refused_in_one_line) {
    std::string pack = written("one.aiken", one_question);
    // No option at all, a runner option given directly, and one passed after "--": none of them
    // makes up for the missing script, so all three must give the same message.
    for (const char* extra : {"", " --shot-on-exit x.png", " -- --max-ticks 50"}) {
        run_result r = run(tool() + " play " + pack + " --headless" + extra);
        EXPECT_EQ(r.code, 2) << extra;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "marvolan-pack: play --headless needs --script FILE: the runner plays scripted input only "
                  "(TICK EVENT [ARGS] a line; see marvolan-headless --help)\n");
    }
    // The runner's options are the window's business only with --headless.
    EXPECT_EQ(run(tool() + " play " + pack + " --shot-on-exit x.png").code, 2);
    std::string help = run(tool() + " play --help").out;
    for (const char* option : {"--script FILE", "--shot-on-exit FILE", "--speaker-log FILE", "--time-of-day SECONDS",
                               "--mouse", "--max-ticks N"})
        EXPECT_NE(help.find(option), std::string::npos) << option << "\n" << help;
    // A plain substring search, so a longer option starting with --fail would fail this too.
    EXPECT_EQ(help.find("--fail"), std::string::npos);
}

TEST(play, hands_the_runner_options_on) {
    std::string pack = written("one.aiken", one_question);
    // Return is pressed at ticks 300 and 400 and nothing closes the game, so the run goes on until
    // the limit of 600 ticks ends it.
    std::string script = written("play.script", "300 key Return\n400 key Return\n");
    std::string shot = temp("last.png"), log = temp("speaker.txt");
    run_result r = run(tool() + " play -q " + pack + " --headless --script " + script + " --shot-on-exit " + shot +
                       " --speaker-log " + log + " --time-of-day 3600 --max-ticks 600");
    EXPECT_EQ(r.code, 124) << "stopped by --max-ticks: " << r.err;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_FALSE(slurp(log).empty());
}

// A package's program directory is the system's: even root plays in the
// temporary folder, and nothing is made beside the game.
TEST(play, plays_in_the_temporary_folder_when_the_game_is_a_packages) {
    // The game goes into lib/marvolan, which makes lib the folder beside it. The temporary folder
    // lies outside lib so that it cannot upset the count of entries there.
    fs::path package = temp("package"), lib = package / "lib", tmp = temp("package_tmp");
    fs::create_directories(lib / "marvolan");
    fs::create_directories(tmp);
    for (const auto& e : fs::directory_iterator(game_dir()))
        if (e.is_regular_file()) fs::copy_file(e.path(), lib / "marvolan" / e.path().filename());
    // Opening the stream creates the file and nothing is put in it, so its presence alone can tell
    // the program anything.
    std::ofstream(lib / "marvolan" / "installed") << "";
    std::string pack = written("one.aiken", one_question);
    std::string script = written("play.script", "100 close\n");
    run_result r = run("TMPDIR=" + tmp.string() + " " + (lib / "marvolan" / "marvolan-pack").string() + " play " +
                       pack + " --headless --script " + script);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("in " + tmp.string() + "/marvolan-play-"), std::string::npos) << r.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(lib), fs::directory_iterator()), 1) << "made beside the game";
    // A failed EXPECT does not end the test, so the copied game is removed then as well.
    fs::remove_all(package);
    fs::remove_all(tmp);
}

// As an ordinary user, with /tmp read-only (in a mount namespace of its own):
// the runtime folder, then the cache, and when nothing can be written the
// message names every folder tried.
TEST(play, plays_where_the_user_may_write_when_tmp_cannot_be_written) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make /tmp read-only in a mount namespace";
    if (run("unshare --mount true").code != 0) GTEST_SKIP() << "no mount namespaces here";
    // Reaching the program takes search permission on every folder above it, so the probe runs as
    // the same user and group as the real runs.
    if (run("setpriv --reuid=65534 --regid=65534 --clear-groups test -x " + tool()).code != 0)
        GTEST_SKIP() << "nobody cannot reach the build (a checkout in a private folder such as /root)";
    std::string pack = written("one.aiken", one_question);
    std::string script = written("play.script", "100 close\n");
    fs::path runtime = temp("runtime"), home = temp("home");
    fs::create_directories(runtime);
    fs::create_directories(home);
    // The build's folder is root's: nobody may write beside the game.
    auto as_nobody = [&](const std::string& environment) {
        // The order matters. Binding /tmp to itself gives a mount that can be made read-only
        // without touching the system's. The two tmpfs come after it because their folders may lie
        // below /tmp, and they stay writable there. Mounting needs root, so setpriv comes last.
        // HOME is not cleared, so each caller sets it.
        return run("unshare --mount sh -c 'mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp && "
                   "mount -t tmpfs -o uid=65534,gid=65534,mode=0700 tmpfs " +
                   runtime.string() + " && mount -t tmpfs -o uid=65534,gid=65534,mode=0700 tmpfs " + home.string() +
                   " && exec env -u TMPDIR -u XDG_RUNTIME_DIR -u XDG_CACHE_HOME " + environment +
                   " setpriv --reuid=65534 --regid=65534 --clear-groups " + tool() + " play " + pack +
                   " --headless --script " + script + "'");
    };
    // In the first case both folders are writable, which shows that the runtime folder wins over
    // the cache. In the second, .cache is missing from the fresh tmpfs and has to be made.
    struct {
        std::string environment, played_in;
    } cases[] = {
        {"XDG_RUNTIME_DIR=" + runtime.string() + " HOME=" + home.string(), runtime.string() + "/marvolan-play-"},
        {"HOME=" + home.string(), home.string() + "/.cache/marvolan-play-"},
        {"TMPDIR=" + home.string() + " HOME=/nonexistent", home.string() + "/marvolan-play-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        run_result r = as_nobody(c.environment);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("marvolan-pack: playing " + pack + " in " + c.played_in), std::string::npos) << r.err;
    }
    // With the three variables cleared and a HOME that nobody can create, no candidate is left.
    run_result r = as_nobody("HOME=/nonexistent");
    EXPECT_EQ(r.code, 2);
    // A build under /tmp is read-only there too, rather than root's.
    std::string beside = fs::path(game_dir()).parent_path().string();
    // rfind from position 0 tests for a prefix: a game in /tmp/b/game gives /tmp/b, which is
    // read-only, while /srv/b/game gives /srv/b, where permission is what fails.
    std::string why = beside.rfind("/tmp/", 0) == 0 ? "Read-only file system" : "Permission denied";
    // The expected text fixes the order of the folders tried and stops at the last bracket,
    // leaving the reason for the cache open.
    EXPECT_NE(r.err.find("marvolan-pack: cannot make a directory to play in: tried " + beside + " (" + why +
                         "), /tmp (Read-only file system), /nonexistent/.cache ("),
              std::string::npos)
        << r.err;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A copy of the program's directory with one file made hostile, the runner
// played through it by a script, and what must hold afterwards: exit 0, no
// file changed or added but the table's lock, and "scores" still a valid table.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/key_names.h"
#include "platform/png.h"
#include "support/shot.h"
#include "support/run.h"

namespace hostile {

namespace fs = std::filesystem;

// Cuts the intro short, starts a game, asks the first question and answers it
// with the first entry (the key waits while the text is written), then gives
// Escape every 50 ticks: it ends the game at the next go prompt, accepts the
// initials if asked, leaves the score screen, and at the menu ends the program.
inline std::string play_through(const std::string& extra = "") {
    std::string s = "20 key Return\n80 key Return\n120 key Return\n130 key Return\n" + extra;
    for (int t = 200; t <= 4000; t += 50) s += std::to_string(t) + " key Escape\n";
    return s;
}

// The front menu's fourth entry, the help screen, then Escape until the end.
inline std::string through_help(const std::string& extra = "") {
    std::string s = "20 key Return\n80 key Up\n100 key Return\n" + extra;
    for (int t = 200; t <= 4000; t += 50) s += std::to_string(t) + " key Escape\n";
    return s;
}

// Ten lines of three printable characters, a space, a 16-bit decimal score
// without leading zeros and CR LF, best first.
inline ::testing::AssertionResult valid_table(const std::string& file) {
    std::size_t at = 0;
    long previous = 32767;
    for (int line = 1; line <= 10; ++line) {
        std::size_t end = file.find("\r\n", at);
        if (end == std::string::npos) return ::testing::AssertionFailure() << "line " << line << " missing";
        const std::string text = file.substr(at, end - at);
        at = end + 2;
        auto bad = [&](const char* why) {
            return ::testing::AssertionFailure() << "line " << line << " '" << text << "': " << why;
        };
        if (text.size() < 5 || text[3] != ' ') return bad("not three initials and a space");
        for (int i = 0; i < 3; ++i)
            if (!keyboard::printable_key(text[i])) return bad("initials not printable");
        std::size_t i = text[4] == '-' ? 5 : 4;
        if (i == text.size() || (text[i] == '0' && i + 1 < text.size())) return bad("not a decimal number");
        long value = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9' || value > 100000) return bad("not a decimal number");
            value = value * 10 + (text[i] - '0');
        }
        if (text[4] == '-') value = -value;
        if (value < -32768 || value > 32767) return bad("out of the 16-bit range");
        if (value > previous) return bad("higher than the line before");
        previous = value;
    }
    if (at != file.size()) return ::testing::AssertionFailure() << "more than ten lines";
    return ::testing::AssertionSuccess();
}

constexpr std::uint32_t white = 0xFFFFFF;

// A file's bytes; a huge file by its size, anything but a regular file by
// its kind, unread.
inline std::string contents(const fs::path& p) {
    const fs::file_status st = fs::symlink_status(p);
    if (fs::is_regular_file(st) && fs::file_size(p) > (64u << 20)) return "<size " + std::to_string(fs::file_size(p)) + ">";
    if (fs::is_regular_file(st)) return slurp(p.string());
    return "<kind " + std::to_string(static_cast<int>(st.type())) + ">";
}

class game_dir_copy : public ::testing::Test {
protected:
    fs::path dir, shots;
    std::map<std::string, std::string> before;  // every file's bytes before the run
    run_result result;
    std::string environment;  // NAME=VALUE ... for the runner
    bool as_player = false;   // see play_as_player()
    bool read_only = false;   // the program's directory, as an installed one
    std::string groups = "--clear-groups";  // the player's groups, as setpriv takes them
    // Run after the copy is handed to the player: what other users own.
    std::function<void()> arrange;
    // The command that runs the player's runner, given that runner's command.
    std::function<std::string(const std::string&)> wrap;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        fs::path base = fs::path(::testing::TempDir()) /
                        ("hostile_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(base);
        dir = base / "game";
        shots = base / "shots";
        fs::create_directories(shots);
        fs::copy(game_dir(), dir, fs::copy_options::recursive);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        if (!HasFailure()) fs::remove_all(dir.parent_path());
    }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string read(const std::string& name) const { return slurp((dir / name).string()); }

    // The superuser may read and write any file whatever its mode, so when
    // the tests run as root the runner plays as the user nobody, and the
    // copy (with everything made later in it) is nobody's.
    static constexpr uid_t nobody = 65534;
    void play_as_player() { as_player = true; }
    void hand_over(const fs::path& p) const {
        if (!as_player || ::geteuid() != 0) return;
        if (::lchown(p.c_str(), nobody, nobody) != 0) ADD_FAILURE() << "cannot hand over " << p;
        if (fs::is_directory(fs::symlink_status(p)))
            for (const auto& e : fs::recursive_directory_iterator(p)) hand_over(e.path());
    }
    std::string shot_file(const std::string& name) const { return (shots / name).string(); }

    // The keys' ticks of some tests suit the short questions of the quiz
    // fixture, not the shipped bank, whose first question may be of any length.
    void use_fixture_questions() const {
        std::string source = std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/quiz/game.txt";
        run_result built = run(game_dir() + "/marvolan-pack build " + source + " -o " + (dir / "qse").string());
        ASSERT_EQ(built.code, 0) << built.err;
    }

    // Runs the program on the directory; `script` may take shots with shot_file().
    void play(const std::string& script, const std::string& options = "") {
        before.clear();
        for (const auto& e : fs::directory_iterator(dir)) before[e.path().filename().string()] = contents(e.path());
        const std::string script_file = (shots / "play.script").string();
        std::ofstream(script_file, std::ios::binary) << script;
        hand_over(dir.parent_path());
        if (read_only) {
            if (::geteuid() == 0 && ::lchown(dir.c_str(), 0, 0) != 0) ADD_FAILURE() << "cannot take back " << dir;
            fs::permissions(dir, fs::perms(0555));
        }
        if (arrange) arrange();
        const std::string user = as_player && ::geteuid() == 0
                                     ? "setpriv --reuid=" + std::to_string(nobody) + " --regid=" +
                                           std::to_string(nobody) + " " + groups + " "
                                     : "";
        // The player runs the copy's own runner: the build's may lie in a home
        // the player cannot enter. A run that hangs is ended, and fails.
        const std::string runner = as_player ? (dir / "marvolan-headless").string() : headless_runner();
        const std::string command =
            user + runner + " --dir " + dir.string() + " --max-ticks 6000 --script " + script_file + " " + options;
        result = run("env " + environment + " timeout -k 5 120 " + (wrap ? wrap(command) : command));
    }

    // Exit 0 with nothing on standard error; every file as it was, but for
    // "scores", which is as it was or a valid table.
    void expect_clean_end() const {
        EXPECT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.err, "");
        std::map<std::string, bool> seen;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            seen[name] = true;
            auto was = before.find(name);
            if (was == before.end()) {
                // The lock that rewrites of the table take stays, empty.
                if (name == "scores.lock" && fs::file_size(e.path()) == 0) continue;
                ADD_FAILURE() << "new file " << name;
                continue;
            }
            const std::string now = contents(e.path());
            if (name == "scores") {
                if (now != was->second) {
                    EXPECT_TRUE(valid_table(now));
                }
            } else {
                EXPECT_TRUE(now == was->second) << name << " changed";
            }
        }
        for (const auto& [name, bytes] : before) EXPECT_TRUE(seen.count(name)) << name << " removed";
    }
};

}  // namespace hostile

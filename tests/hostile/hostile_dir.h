// A copy of the program's directory with one file made hostile, the runner
// played through it by a script, and what must hold afterwards: exit 0, no
// file changed or added but the table's lock, and "scores" still a valid table.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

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
            if (text[i] < 32 || text[i] > 126) return bad("initials not printable");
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

class game_dir_copy : public ::testing::Test {
protected:
    fs::path dir, shots;
    std::map<std::string, std::string> before;  // every file's bytes before the run
    run_result result;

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
        if (!HasFailure()) fs::remove_all(dir.parent_path());
    }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string read(const std::string& name) const { return slurp((dir / name).string()); }
    std::string shot_file(const std::string& name) const { return (shots / name).string(); }

    // Runs the program on the directory; `script` may take shots with shot_file().
    void play(const std::string& script, const std::string& options = "") {
        before.clear();
        for (const auto& e : fs::directory_iterator(dir)) before[e.path().filename().string()] = slurp(e.path().string());
        const std::string script_file = (shots / "play.script").string();
        std::ofstream(script_file, std::ios::binary) << script;
        result = run(headless_runner() + " --dir " + dir.string() + " --max-ticks 6000 --script " + script_file +
                     " " + options);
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
            const std::string now = slurp(e.path().string());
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

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Saves killed with SIGKILL at each system call that writes (strace's fault
// injection, so each run stops at a known point, whatever the load): the
// table is left whole, an entry kept for later is merged once and never lost,
// and a rewrite in place never leaves a line more.
#include "hostile/hostile_dir.h"

namespace {

namespace fs = std::filesystem;

std::string table_of(const std::string& line) {
    std::string lines;
    for (int i = 0; i < 10; ++i) lines += line;
    return lines;
}

std::string game(const std::string& initials) {
    return "20 key Return\n80 key Return\n120 key Return\n130 key Return\n200 key Escape\n260 text " + initials +
           "\n280 key Return\n400 key Return\n460 key Escape\n";
}

// The lines a reader takes: blanks before a line end dropped.
std::string as_read(const std::string& file) {
    std::string out, line;
    for (char c : file) {
        if (c == '\r') continue;
        if (c != '\n') {
            line += c;
            continue;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\r\n";
        line.clear();
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) out += line + "\r\n";
    return out;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class score_kills : public hostile::game_dir_copy {
protected:
    void SetUp() override {
        game_dir_copy::SetUp();
        environment = "HOME=" + (dir.parent_path() / "home").string();
        use_fixture_questions();
    }
    // Plays `script` killed at the `when`th call of `call`; true when it was.
    bool killed_at(const std::string& call, int when, const std::string& script) {
        wrap = [&](const std::string& command) {
            return "strace -f -qq -o /dev/null -e trace=" + call + " -e inject=" + call +
                   ":signal=KILL:when=" + std::to_string(when) + " " + command;
        };
        play(script);
        wrap = nullptr;
        return result.code != 0;
    }
};

const char* const writing_calls[] = {"pwrite64", "fsync", "rename", "unlink", "ftruncate"};

// An entry kept for later, beside the table, merged by a game killed at each
// point of its save; the game after it finds the entry in the table once.
TEST_F(score_kills, a_merge_killed_anywhere_loses_nothing_and_merges_once) {
    const std::string pending = "scores.pending." + std::to_string(::geteuid());
    int kills = 0;
    for (const char* call : writing_calls) {
        for (int when = 1; when <= 8; ++when) {
            SCOPED_TRACE(std::string(call) + " " + std::to_string(when));
            write("scores", table_of("LOW -5\r\n"));
            write(pending, "PPP 5\r\n");
            if (!killed_at(call, when, game("qqq"))) break;
            ++kills;
            EXPECT_TRUE(hostile::valid_table(read("scores")));
            play(game("rrr"));
            EXPECT_EQ(result.err, "");
            const std::string table = read("scores");
            EXPECT_TRUE(hostile::valid_table(table));
            EXPECT_EQ(count(table, "PPP 5\r\n"), 1u) << table;
            EXPECT_EQ(count(table, "RRR 0\r\n"), 1u) << table;
            EXPECT_LE(count(table, "QQQ 0\r\n"), 1u) << table;
            EXPECT_FALSE(fs::exists(dir / pending));
        }
    }
    RecordProperty("kills", kills);
    EXPECT_GT(kills, 5);
}

// Another player's table in a sticky folder is rewritten in place; killed
// between any two of its steps it holds ten lines, old or new.
TEST_F(score_kills, a_rewrite_in_place_killed_anywhere_leaves_ten_lines) {
    if (::geteuid() != 0) GTEST_SKIP() << "a table of another user's";
    constexpr uid_t nobody = 65534;
    play_as_player();
    const std::string old = table_of("LOW -1000\r\n");
    const std::string rewritten = "QQQ 0\r\n" + table_of("LOW -1000\r\n").substr(0, 9 * 11);
    arrange = [&] {
        if (::lchown(dir.c_str(), 0, 0) != 0 || ::lchown((dir / "scores").c_str(), 0, 0) != 0 ||
            ::lchown((dir / "scores.lock").c_str(), 0, 0) != 0)
            ADD_FAILURE() << "cannot chown";
        fs::permissions(dir, fs::perms(01777));
        fs::permissions(dir / "scores", fs::perms(0666));
        fs::permissions(dir / "scores.lock", fs::perms(0666));
    };
    int kills = 0;
    for (const char* call : writing_calls) {
        for (int when = 1; when <= 6; ++when) {
            SCOPED_TRACE(std::string(call) + " " + std::to_string(when));
            fs::permissions(dir, fs::perms(0755));
            write("scores", old);
            write("scores.lock", "");
            if (!killed_at(call, when, game("qqq"))) break;
            ++kills;
            const std::string table = read("scores");
            EXPECT_EQ(count(table, "\n"), table.back() == '\n' ? 10u : 9u) << table;
            EXPECT_TRUE(as_read(table) == old || as_read(table) == rewritten) << table;
        }
    }
    RecordProperty("kills", kills);
    EXPECT_GT(kills, 3);
    (void)nobody;
}

}  // namespace

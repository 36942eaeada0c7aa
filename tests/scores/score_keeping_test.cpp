// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Two copies of the game sharing one program directory: an entry saved by
// one while the other sits at its initials, and both saving over and over at
// once. Every entry that earns a place is kept.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "scores/high_score_entry.h"
#include "scores/high_scores.h"
#include "scores/screen_dir.h"

namespace {

using score_keeping = screen_dir;

const std::string ties = "AAA 90\r\nBBB 50\r\nCCC 50\r\nDDD 40\r\nEEE 30\r\n"
                         "FFF 20\r\nGGG 10\r\nHHH 10\r\nIII 10\r\nJJJ 10\r\n";

std::vector<std::uint8_t> frame() {
    return std::vector<std::uint8_t>(&display::memory[0][0], &display::memory[0][0] + sizeof display::memory);
}

TEST_F(score_keeping, an_entry_saved_while_another_player_types_initials_is_kept_and_shown) {
    write_file("scores", ties);
    hb.text(5, "new");
    hb.key(20, "Return");
    hb.key(60, "Return");
    std::vector<std::uint8_t> shown;
    hb.on_idle = [&] {
        // The other copy saves ZZZ 60 while this one waits at its initials.
        if (hb.ticks() == 10)
            write_file("scores", "AAA 90\r\nZZZ 60\r\nBBB 50\r\nCCC 50\r\nDDD 40\r\n"
                                 "EEE 30\r\nFFF 20\r\nGGG 10\r\nHHH 10\r\nIII 10\r\n");
        if (hb.ticks() == 40) shown = frame();
    };
    high_score_entry(55);
    const std::string merged = "AAA 90\r\nZZZ 60\r\nNEW 55\r\nBBB 50\r\nCCC 50\r\n"
                               "DDD 40\r\nEEE 30\r\nFFF 20\r\nGGG 10\r\nHHH 10\r\n";
    EXPECT_EQ(read_file("scores"), merged);

    // The score screen after the entry is the merged table's.
    hb.on_idle = nullptr;
    probe_backend again;
    platform::install(&again);
    std::vector<std::uint8_t> expected;
    again.on_idle = [&] { expected = frame(); };
    again.key(5, "Return");
    high_scores();
    platform::install(&hb);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown == expected);
}

// A copy of the game in a process of its own. Each round it plays a game
// that ends with `score` + `step` r, reaches its initials entry, says so and
// waits; told to go on, it enters its initials, and says when it is done.
struct player {
    pid_t pid = -1;
    int to[2] = {-1, -1}, from[2] = {-1, -1};

    void start(const std::string& initials, int score, int step, int rounds) {
        ASSERT_EQ(::pipe(to), 0);
        ASSERT_EQ(::pipe(from), 0);
        pid = ::fork();
        if (pid != 0) return;
        char c = 0;
        for (int r = 0; r < rounds; ++r) {
            probe_backend b;
            platform::install(&b);
            b.text(1, initials);
            b.key(3, "Return");
            b.key(5, "Return");
            bool waited = false;
            b.on_idle = [&] {
                if (b.ticks() == 2 && !waited) {
                    waited = true;
                    if (::write(from[1], "r", 1) != 1 || ::read(to[0], &c, 1) != 1) ::_exit(2);
                }
            };
            high_score_entry(score + step * r);
            if (::write(from[1], "s", 1) != 1) ::_exit(2);
        }
        ::_exit(0);
    }
    bool hear(char what) {
        char c = 0;
        return ::read(from[0], &c, 1) == 1 && c == what;
    }
    bool go() { return ::write(to[1], "g", 1) == 1; }
    int end() {
        int status = -1;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// Each round every copy's score beats the last round's, so the table after
// a round is that round's entries, all of them.
void play_rounds(screen_dir& t, int copies, int rounds) {
    std::filesystem::remove("scores");
    std::vector<player> players(static_cast<std::size_t>(copies));
    auto initials = [](int k) { return std::string(3, static_cast<char>('A' + k)); };
    for (int k = 0; k < copies; ++k) players[k].start(initials(k), 1000 + k, copies, rounds);
    bool failed = false;
    for (int r = 0; r < rounds && !failed; ++r) {
        // All sit at their initials, having read the table; then all save.
        for (player& p : players) failed |= !p.hear('r');
        for (player& p : players) failed |= !p.go();
        for (player& p : players) failed |= !p.hear('s');
        EXPECT_FALSE(failed) << r;
        const std::string table = t.read_file("scores");
        for (int k = 0; k < copies; ++k) {
            const bool kept = table.find(initials(k) + " " + std::to_string(1000 + k + copies * r) + "\r\n") !=
                              std::string::npos;
            EXPECT_TRUE(kept) << r << "\n" << table;
            failed |= !kept;
        }
    }
    if (failed)
        for (player& p : players) ::kill(p.pid, SIGKILL);
    for (player& p : players) p.end();
    EXPECT_EQ(t.names(), "scores scores.lock ");
}

TEST_F(score_keeping, copies_saving_at_once_over_many_rounds_keep_every_entry) {
    for (auto [copies, rounds] : {std::pair{2, 100}, std::pair{10, 30}}) {
        SCOPED_TRACE(copies);
        play_rounds(*this, copies, rounds);
    }
}

// Run by the test slow_disk_copies, on a disk whose flushes take 100 ms
// (tests/scores/slow_fsync.cpp): the last of ten copies waits while the nine
// before it save, about two seconds, as long as the table keeps changing.
TEST_F(score_keeping, copies_saving_at_once_on_a_slow_disk_each_wait_their_turn) {
    if (!std::getenv("MARVOLAN_SLOW_DISK")) GTEST_SKIP() << "run by slow_disk_copies";
    play_rounds(*this, 10, 3);
}

}  // namespace

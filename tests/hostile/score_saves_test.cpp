// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Saves of the score table meeting what another player, a careless one or a
// full disk leaves in their way, played by an ordinary user. Either the save
// is made as it should be (in place where the table may not be replaced), or
// the table stays as it was, the entry is shown on the score screen that
// follows, one line says why and where, and the entry waits in the player's
// pending file for a later game, which merges it once.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hostile/hostile_dir.h"

namespace {

namespace fs = std::filesystem;

std::string low_table() {
    std::string lines;
    for (int i = 0; i < 10; ++i) lines += "LOW -5\r\n";
    return lines;
}

// A game of 0 points, initials "QQQ"; the score screen's shot is taken well
// after the longest wait for a lock, then the screen and the program are left.
std::string game_with_shot(const std::string& shot, const std::string& initials = "qqq") {
    return "20 key Return\n80 key Return\n120 key Return\n130 key Return\n200 key Escape\n260 text " + initials +
           "\n280 key Return\n400 shot " + shot + "\n420 key Return\n460 key Escape\n";
}

// The table after a later game by "RRR" merged the entry kept for later.
std::string merged_table() {
    std::string lines = "RRR 0\r\nQQQ 0\r\n";
    for (int i = 0; i < 8; ++i) lines += "LOW -5\r\n";
    return lines;
}

class score_saves : public hostile::game_dir_copy {
protected:
    bool root = ::geteuid() == 0;
    fs::path base, expected_screen;

    void SetUp() override {
        game_dir_copy::SetUp();
        base = dir.parent_path();
        environment = "HOME=" + (base / "home").string();
        play_as_player();
        use_fixture_questions();
        // The score screen of a save that went as it should.
        write("scores", low_table());
        expected_screen = shot_file("expected.png");
        play(game_with_shot(expected_screen.string()));
        ASSERT_EQ(result.code, 0) << result.err;
        ASSERT_EQ(read("scores").substr(0, 9), "QQQ 0\r\nLO");
        write("scores", low_table());
        fs::remove(dir / "scores.lock");
    }

    ::testing::AssertionResult shows_the_entry(const fs::path& picture) const {
        shot want, got;
        if (!want.read(expected_screen) || !got.read(picture)) return ::testing::AssertionFailure() << "no shot";
        if (want.rgb != got.rgb) return ::testing::AssertionFailure() << picture << " is not the table with the entry";
        return ::testing::AssertionSuccess();
    }

    // What the player's pending files hold: beside the table in the program's
    // directory or their own folder, or in their state folder.
    std::string pending() const {
        std::string all;
        for (const fs::path& folder : {dir, base / "xdg/marvolan", base / "home/.local/state/marvolan"}) {
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(folder, ec)) {
                const std::string name = e.path().filename().string();
                if (name.rfind("scores.pending.", 0) == 0 || name.rfind("pending.", 0) == 0) all += slurp(e.path());
            }
        }
        return all;
    }

    // The player's own table, in a folder of their own under `base`.
    void play_installed(const std::string& script) {
        read_only = true;
        environment = "XDG_DATA_HOME=" + (base / "xdg").string() + " HOME=" + (base / "home").string();
        play(script);
    }

    static void own(const fs::path& p, uid_t uid, gid_t gid, int mode) {
        if (::lchown(p.c_str(), uid, gid) != 0) ADD_FAILURE() << "cannot chown " << p;
        if (!fs::is_symlink(p)) fs::permissions(p, fs::perms(mode));
    }
};

TEST_F(score_saves, a_lock_held_through_the_wait_keeps_the_entry_for_later_with_the_window_alive) {
    write("scores.lock", "");  // another player's, which anyone may open to read and lock
    int holder = -1;
    arrange = [&] {
        own(dir / "scores.lock", 0, 0, 0644);
        if (holder < 0) holder = ::open((dir / "scores.lock").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    };
    const fs::path picture = shot_file("held.png");
    play(game_with_shot(picture.string()));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "MARVOLAN: the scores are kept for later: " + (dir / "scores.lock").string() +
                              ": locked by another process\n");
    EXPECT_EQ(read("scores"), low_table());
    EXPECT_TRUE(shows_the_entry(picture));
    EXPECT_EQ(pending(), "QQQ 0\r\n");

    // While it waits the program takes its events: the window closed ends it there.
    play("20 key Return\n80 key Return\n120 key Return\n130 key Return\n200 key Escape\n260 text qqq\n"
         "280 key Return\n300 close\n");
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read("scores"), low_table());
    EXPECT_EQ(pending(), "QQQ 0\r\n");

    // Once the lock is free, the next game merges the entry, once.
    ::close(holder);
    arrange = nullptr;
    play(game_with_shot(shot_file("later.png"), "rrr"));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read("scores"), merged_table());
    EXPECT_EQ(pending(), "");
}

TEST_F(score_saves, a_table_that_cannot_be_written_is_left_as_it_was_and_the_entry_kept_for_later) {
    const fs::path folder = base / "xdg/marvolan", shared = base / "shared";
    struct {
        const char* what;
        bool installed;  // the player's own table, not the program directory's
        bool needs_root;  // files of another user
        std::function<void()> arrange;
        fs::path where;
        const char* reason;
        std::function<void()> mend = nullptr;  // for a later game, which merges the entry
    } cases[] = {
        {"a directory planted as the lock", false, false,
         [&] { fs::create_directory(dir / "scores.lock"); }, dir / "scores.lock", "Is a directory"},
        {"another player's lock at 0600", false, true,
         [&] {
             write("scores.lock", "");
             own(dir / "scores.lock", 0, 0, 0600);
         },
         dir / "scores.lock", "Permission denied"},
        {"the player's folder at 0500, without a lock", true, false,
         [&] {
             fs::create_directories(folder);
             std::ofstream(folder / "scores", std::ios::binary) << low_table();
             hand_over(base / "xdg");
             fs::permissions(folder, fs::perms(0500));
         },
         folder / "scores.lock", "Permission denied", [&] { fs::permissions(folder, fs::perms(0700)); }},
        {"the player's folder a dangling link", true, false,
         [&] {
             fs::create_directories(folder.parent_path());
             fs::create_symlink(base / "gone", folder);
             hand_over(base / "xdg");
         },
         folder, "No such file or directory"},
        {"the player's folder a link to another user's world-writable folder", true, true,
         [&] {
             fs::create_directories(folder.parent_path());
             fs::create_symlink(shared, folder);
             hand_over(base / "xdg");
             fs::create_directory(shared);
             own(shared, 0, 0, 01777);
         },
         folder, "not a folder of the player's own"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_root && !root) continue;
        fs::permissions(dir, fs::perms(0755));
        fs::remove_all(base / "xdg");
        fs::remove_all(shared);
        fs::remove_all(dir / "scores.lock");
        fs::remove_all(base / "home");
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("scores.pending.", 0) == 0) fs::remove(e.path());
        arrange = c.arrange;
        const fs::path picture = shot_file("case" + std::to_string(n++) + ".png");
        if (c.installed) play_installed(game_with_shot(picture.string()));
        else play(game_with_shot(picture.string()));
        arrange = nullptr;
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err,
                  "MARVOLAN: the scores are kept for later: " + c.where.string() + ": " + c.reason + "\n");
        EXPECT_TRUE(shows_the_entry(picture));
        EXPECT_EQ(read("scores"), low_table());
        if (c.installed && fs::exists(folder / "scores")) {
            EXPECT_EQ(slurp((folder / "scores").string()), low_table());
        }
        if (fs::exists(shared)) {
            EXPECT_TRUE(fs::is_empty(shared));
        }
        EXPECT_EQ(pending(), "QQQ 0\r\n");
        if (c.mend) {
            c.mend();
            play_installed(game_with_shot(shot_file("later.png"), "rrr"));
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(slurp((folder / "scores").string()), merged_table());
            EXPECT_EQ(pending(), "");
        }
        read_only = false;
    }
}

// The player's table on a file system of a few kilobytes, filled up: the
// entry waits in the state folder, and a later game merges it.
TEST_F(score_saves, a_full_disk_leaves_the_table_as_it_was_and_the_entry_kept_for_later) {
    if (!root) GTEST_SKIP() << "mounting a small file system needs root";
    const fs::path folder = base / "xdg/marvolan", after = base / "after";
    fs::create_directories(folder);
    const std::string setup = "mount -t tmpfs -o size=8k,uid=65534,gid=65534,mode=0700 small " + folder.string() +
                              " && cp " + (dir / "scores").string() + " " + folder.string() +
                              "/scores && chown 65534:65534 " + folder.string() + "/scores && (head -c 65536 " +
                              "/dev/zero >" + folder.string() + "/fill 2>/dev/null; true) && ";
    wrap = [&](const std::string& command) {
        return "unshare -m sh -c '" + setup + command + "; code=$?; cp " + folder.string() + "/scores " +
               after.string() + "; ls " + folder.string() + " >" + after.string() + ".names; exit $code'";
    };
    const fs::path picture = shot_file("full.png");
    play_installed(game_with_shot(picture.string()));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "MARVOLAN: the scores are kept for later: " + (folder / "scores").string() +
                              ": No space left on device\n");
    EXPECT_TRUE(shows_the_entry(picture));
    EXPECT_EQ(slurp(after.string()), low_table());
    EXPECT_EQ(slurp(after.string() + ".names"), "fill\nscores\nscores.lock\n");
    EXPECT_EQ(pending(), "QQQ 0\r\n");
    wrap = nullptr;
    play_installed(game_with_shot(shot_file("later.png"), "rrr"));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(slurp((folder / "scores").string()), merged_table());
    EXPECT_EQ(pending(), "");
}

// Where the player may write the table but not replace it, it is written in
// place; where they may replace it, the group and mode stay the table's. The
// lock is made so that whoever may write the table may take it.
TEST_F(score_saves, the_table_keeps_its_owner_group_and_mode_or_is_written_in_place) {
    if (!root) GTEST_SKIP() << "a shared table belongs to another user";
    constexpr gid_t family = 100;
    const fs::path folder = base / "xdg/marvolan";
    struct {
        const char* what;
        bool installed;
        std::function<void()> arrange;
        fs::path table;
        uid_t owner;
        gid_t group;
        int mode;
    } cases[] = {
        {"a family table in the family's folder", false,
         [&] {
             own(dir, 0, family, 0775);
             own(dir / "scores", 0, family, 0664);
         },
         dir / "scores", nobody, family, 0664},
        {"a table of another player's in a sticky folder", false,
         [&] {
             own(dir, 0, 0, 01777);
             own(dir / "scores", 0, 0, 0666);
             write("scores.lock", "");
             own(dir / "scores.lock", 0, 0, 0666);
         },
         dir / "scores", 0, 0, 0666},
        {"the player's folder at 0500 with its lock", true,
         [&] {
             fs::create_directories(folder);
             std::ofstream(folder / "scores", std::ios::binary) << low_table();
             std::ofstream(folder / "scores.lock");
             own(folder / "scores", nobody, nobody, 0644);
             own(folder / "scores.lock", nobody, nobody, 0644);
             own(folder, nobody, nobody, 0500);
         },
         folder / "scores", nobody, nobody, 0644},
    };
    groups = "--groups=" + std::to_string(family);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(dir, fs::perms(0755));
        write("scores", low_table());
        fs::remove(dir / "scores.lock");
        arrange = c.arrange;
        if (c.installed) play_installed(game_with_shot(shot_file("kept.png")));
        else play(game_with_shot(shot_file("kept.png")));
        arrange = nullptr;
        read_only = false;
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(slurp(c.table.string()).substr(0, 9), "QQQ 0\r\nLO");
        struct stat st {};
        ASSERT_EQ(::stat(c.table.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 07777, static_cast<mode_t>(c.mode));
        ASSERT_EQ(::stat((c.table.string() + ".lock").c_str(), &st), 0);
        EXPECT_EQ(st.st_gid, c.group);
        EXPECT_EQ(st.st_mode & 0777, static_cast<mode_t>(c.mode));
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(c.table.parent_path()))
            if (e.path().filename().string().rfind("scores.new.", 0) == 0) left.push_back(e.path().filename());
        EXPECT_TRUE(left.empty()) << left.front();
    }
}

// The new files of saves that were cut short go at the next save, under the
// lock; other names, and what links point to, stay.
TEST_F(score_saves, leftovers_of_saves_cut_short_are_removed) {
    write("victim", "keep me\n");
    const char* leftovers[] = {"scores.new.123.4", "scores.new.77.0.00c0ffee", "scores.new.8"};
    for (const char* name : leftovers) write(name, "AAA 1\r\n");
    fs::create_symlink(dir / "victim", dir / "scores.new.9.9");
    write("scores.new.keep-me", "mine\n");
    write("scores.old", "mine\n");
    play(game_with_shot(shot_file("clean.png")));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.err, "");
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "scores.new.9.9")));
    EXPECT_EQ(read("victim"), "keep me\n");
    EXPECT_EQ(read("scores.new.keep-me"), "mine\n");
    EXPECT_EQ(read("scores.old"), "mine\n");
    EXPECT_EQ(read("scores").substr(0, 9), "QQQ 0\r\nLO");
}

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Recordings: every stored replay's run recorded by the headless runner plays
// again to the same end, and a recording changed in any way that matters is
// refused with its reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/recording.h"
#include "support/run.h"

namespace fs = std::filesystem;

namespace {

// Runs the headless program on a stored replay while recording it, plays the recording in a second
// run and compares exit code, error text, last frame and scores. Each such test makes its own
// folder, has a game directory set up in it, records, and then replays with the paths kept from
// recording, so the steps must come in that order. Other tests edit a good recording's text and
// expect a given exit code and message. The round trip and the mouse test call the recording code
// in process, and one test runs the commands printed in HACKING.md.
const fs::path replays = fs::path(MARVOLAN_SOURCE_DIR) / "tests" / "replays";

// The process id keeps test programs running at the same time out of each other's folders, and the
// removal clears what an earlier process with the same id left. Tests delete the folder as their
// last step, so a failed ASSERT leaves it behind.
fs::path fresh(const std::string& name) {
    fs::path p = fs::path(::testing::TempDir()) / ("recording_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The program's directory as the stored replay `name` sets it up; its runner options.
std::vector<std::string> set_up(const std::string& name, const fs::path& dir) {
    fs::create_directories(dir);
    // The scores of the source directory are left out because the copy below supplies a fixed
    // table. Neither copy may overwrite, so both throw if dir already holds the files.
    for (const fs::directory_entry& e : fs::directory_iterator(game_dir()))
        if (e.is_regular_file() && e.path().filename() != "scores") {
            fs::copy_file(e.path(), dir / e.path().filename());
            fs::permissions(dir / e.path().filename(), fs::status(e.path()).permissions());
        }
    fs::copy_file(replays / "default.scores", dir / "scores");
    std::vector<std::string> options;
    std::istringstream in(slurp((replays / (name + ".script")).string()));
    // Setup lines are carried out in script order. "#! file a b" splits into four words and copies
    // a from the replays folder over b in dir; "#! option --x 3" adds two entries to the options.
    // Lines of fewer than two words, or with another first word, are passed over.
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.size() < 2 || w[0] != "#!") continue;
        if (w[1] == "pack")
            EXPECT_EQ(run(quoted(dir / "marvolan-pack") + " build " + quoted(replays / w[2]) + " -o " +
                          quoted(dir / "qse")).code,
                      0);
        else if (w[1] == "file")
            fs::copy_file(replays / w[2], dir / w[3], fs::copy_options::overwrite_existing);
        else if (w[1] == "remove")
            fs::remove(dir / w[2]);
        else if (w[1] == "option")
            options.insert(options.end(), w.begin() + 2, w.end());
    }
    return options;
}

struct recorded {
    fs::path dir, file, shot;
    int code = -1;
};

// The work folder must exist, since the command changes into it. The exit code is kept and not
// checked here, because a stored replay need not end with 0.
recorded record(const std::string& name, const fs::path& work) {
    recorded r;
    r.dir = work / "game";
    r.file = work / (name + ".rec");
    r.shot = work / "recorded.png";
    // The script's shots land in the work folder.
    std::string line = "cd " + quoted(work) + " && " + quoted(r.dir / "marvolan-headless") + " --script " + quoted(replays / (name + ".script")) +
                       " --record " + quoted(r.file) + " --shot-on-exit " + quoted(r.shot);
    // Calling set_up here also fills the game directory, which has to happen before the run below
    // starts the program from it.
    for (const std::string& o : set_up(name, r.dir)) line += " " + o;
    r.code = run(line).code;
    return r;
}

run_result replay(const recorded& r, const fs::path& file, const fs::path& outcome = {}) {
    return run(quoted(r.dir / "marvolan-headless") + " --replay " + quoted(file) + " --shot-on-exit " +
               quoted(r.dir.parent_path() / "replayed.png") + (outcome.empty() ? "" : " --outcome " + quoted(outcome)));
}

std::vector<std::string> stored_replays() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(replays))
        if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
    // Directory iteration has no fixed order; sorting makes the replays run in the same order
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(recording, every_stored_replay_recorded_headless_plays_again_to_the_same_end) {
    for (const std::string& name : stored_replays()) {
        SCOPED_TRACE(name);
        fs::path work = fresh(name);
        recorded r = record(name, work);
        ASSERT_TRUE(fs::exists(r.file));
        // Read after the recorded run, which may itself have changed the table, so that the last
        // comparison shows what the replay alone wrote.
        std::string scores = slurp((r.dir / "scores").string());
        run_result p = replay(r, r.file, work / "outcome");
        EXPECT_EQ(p.code, r.code) << p.err;
        EXPECT_NE(p.err.find("the replay ends as recorded"), std::string::npos) << p.err;
        EXPECT_EQ(slurp(r.shot.string()), slurp((work / "replayed.png").string())) << "the last frame differs";
        EXPECT_EQ(slurp((r.dir / "scores").string()), scores) << "the replay wrote the player's table";
        fs::remove_all(work);
    }
}

// Changes the first match. If there is none the test is marked as failed and the text comes back
// unchanged, so a case cannot quietly test an unedited recording.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The 13th keystroke of the game (an answer's Return) made an Escape.
std::string key_changed(std::string text) {
    std::size_t at = 0;
    // Starting at at + 1 steps past the previous match, so this counts Return lines and not
    // keystrokes of other kinds. The match is 9 characters with its line end, which is what the
    // replacement takes out.
    for (int n = 0; n < 13; ++n) at = text.find(" k 13 28\n", at + 1);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, 9, " k 27 1\n");
    return text;
}

TEST(recording, a_changed_recording_is_refused_with_its_reason) {
    fs::path work = fresh("changed");
    recorded r = record("game_won", work);
    const std::string good = slurp(r.file.string());
    // The initials are written in hex: 57 49 4e is W, I, N. The score and entry cases below edit
    // these values, so the test stops here if the game ended otherwise.
    ASSERT_NE(good.find("entry 57494e 270\n"), std::string::npos) << "a won game enters WIN with 270";
    struct change {
        const char* what;
        std::string text;
        int code;
        const char* reason;
    } changes[] = {
        {"score", replaced(good, "score 270\n", "score 280\n"), 125, "the score is 270, the recording says 280"},
        {"entry", replaced(good, "entry 57494e 270\n", "entry 57494e 300\n"), 125, "the table entry is 'WIN' 270"},
        {"a key", key_changed(good), 125, "the re"},
        {"the seed", replaced(good, "0 d 1000000000\n", "0 d 1000000001\n"), 125, "the re"},
        {"the pack", replaced(good, "pack ", "pack 0"), 2, "expected 'pack' and a digest"},
        {"another pack", replaced(good, good.substr(good.find("pack "), 21), "pack 0123456789abcdef"), 125,
         "another question file"},
        {"cut short", good.substr(0, good.size() / 2), 2, "cut short"},
        {"no end", replaced(good, "end\n", ""), 2, "cut short"},
        {"not one", "GIF89a\n", 2, "not a Marvolan recording"},
        {"too long", good + std::string(recording::max_bytes, '#'), 2, "longer than 4 MB"},
    };
    // Code 2 goes with text that cannot be read as a recording, 125 with one that reads but does
    // not fit the game. In the pack cases, 21 characters are "pack " and 16 digits, so one more
    // digit spoils the form, while 16 other digits name a different file.
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        fs::path file = work / "changed.rec";
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before the replay opens it.
        std::ofstream(file, std::ios::binary) << c.text;
        run_result p = replay(r, file, work / "outcome");
        EXPECT_EQ(p.code, c.code) << p.err;
        // The reason may stand anywhere in the error text. "the re" therefore accepts several
        // messages, and those two cases rest mostly on the exit code.
        EXPECT_NE(p.err.find(c.reason), std::string::npos) << p.err;
    }
    fs::remove_all(work);
}

TEST(recording, a_clock_that_no_game_could_see_is_refused) {
    fs::path work = fresh("clock");
    recorded r = record("menu_keys", work);
    const std::string good = slurp(r.file.string());
    // Every clock step dropped: the game's first wait never ends.
    std::string frozen;
    std::istringstream in(good);
    // A line is dropped when at most three characters follow its first " t": "5 t 1" has two and
    // goes, while a longer word beginning with t keeps its line.
    for (std::string line; std::getline(in, line);)
        if (line.find(" t") == std::string::npos || line.find(" t") + 2 < line.size() - 3) frozen += line + "\n";
    std::ofstream(work / "frozen.rec", std::ios::binary) << frozen;
    run_result p = replay(r, work / "frozen.rec");
    EXPECT_EQ(p.code, 125) << p.err;
    EXPECT_NE(p.err.find("cannot be played"), std::string::npos) << p.err;
    fs::remove_all(work);
}

TEST(recording, written_and_read_back_it_is_the_same) {
    recording::tape t;
    t.pack = "0123456789abcdef";
    t.has_table = true;
    // The length is needed because the bytes include a null: without it the string would end after
    // 8 of its 10 bytes.
    t.table = std::string("AAA 10\r\n\0x", 10);
    t.days = {12345};
    t.mouse = {{0, 1}, {7, 0}};
    t.refused = {platform::start_step::small_font};
    // Ticks never go down and end lies after the last of them. Two steps share tick 2 and one
    // value is negative, so order within a tick and the sign must survive.
    t.steps = {{1, 't', 1, 0}, {2, 'k', 0, 72}, {2, 'p', 1, 0}, {5, 'm', -7, 3}, {9, 't', 40, 0}};
    t.end = 12;
    t.claim.games = 1;
    t.claim.turns = {{1, 3, 2, 3, 845}};
    t.claim.score = 30;
    t.claim.has_entry = true;
    t.claim.initials = "A.*";
    t.claim.entry_score = 30;
    t.claim.frame = "fedcba9876543210";
    recording::tape back;
    std::string error;
    std::string text = recording::write(t);
    ASSERT_TRUE(recording::parse(text, back, error)) << error << "\n" << text;
    // Equal text cannot show a field that write leaves out, hence the direct checks of table, end
    // and claim after it.
    EXPECT_EQ(recording::write(back), text);
    EXPECT_EQ(back.table, t.table);
    EXPECT_EQ(back.end, 12);
    EXPECT_EQ(recording::difference(back.claim, t.claim), "");
}

}  // namespace

namespace {

// HACKING.md's commands for recordings, run as written where a developer stands.
TEST(recording, the_commands_hacking_shows_run_as_written) {
    std::istringstream page(slurp((fs::path(MARVOLAN_SOURCE_DIR) / "HACKING.md").string()));
    std::vector<std::string> commands;
    bool in_section = false, in_block = false;
    for (std::string line; std::getline(page, line);) {
        // Headings count outside code blocks alone, since a shell comment also starts with #. The
        // next heading of any level ends the section.
        if (!in_block && line.rfind("#", 0) == 0) in_section = line == "### Recordings";
        if (!in_section) continue;
        // A fence opens a block if it reads exactly "```sh"; the next fence closes it.
        if (line.rfind("```", 0) == 0) in_block = !in_block && line == "```sh";
        else if (in_block && !line.empty()) commands.push_back(line);
    }
    ASSERT_EQ(commands.size(), 2u);
    fs::path here = fresh("hacking");
    // The recursive copy makes the last directory of its target but not the parents, so build must
    // be there first.
    fs::create_directories(here / "build");
    fs::copy(game_dir(), here / "build/game", fs::copy_options::recursive);
    fs::copy(fs::path(MARVOLAN_SOURCE_DIR) / "scripts", here / "scripts", fs::copy_options::recursive);
    run_result r = run("cd " + here.string() + " && " + commands[0]);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(here / "tour.rec"));
    r = run("cd " + here.string() + " && " + commands[1]);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("the replay ends as recorded"), std::string::npos) << r.err;
    fs::remove_all(here);
}

}  // namespace

namespace {

// A long session asks for the mouse at every flush of its commands, thousands
// of times: the recording keeps the answer's changes, not a capped list that
// the replay runs past.
TEST(recording, the_mouse_asked_for_at_every_turn_of_a_long_session_replays) {
    headless::backend b;
    recording::recorder rec(b);
    for (int i = 0; i < 5000; ++i) rec.mouse_attached();
    b.set_mouse(true);
    for (int i = 0; i < 10; ++i) rec.mouse_attached();
    recording::tape back;
    std::string error;
    ASSERT_TRUE(recording::parse(recording::write(rec.so_far()), back, error)) << error;
    // Each pair is the index of a question, from 0, and the answer from there on. Asks 0 to 4999
    // get 0 and ask 5000 is the first to get 1, so 5010 asks leave two pairs.
    std::vector<std::pair<std::int64_t, int>> changes = {{0, 0}, {5000, 1}};
    EXPECT_EQ(back.mouse, changes);
}

}  // namespace

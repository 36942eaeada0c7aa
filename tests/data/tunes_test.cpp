// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The tune compiler and the tone files it leaves in the program's directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"

namespace {

const std::string tune_tool = std::string(MARVOLAN_TOOLS_DIR) + "/marvolan-tunes";

// Removing the old folder first matters here: a tone file left by an earlier run would look like
// the tool's output.
std::string scratch_dir() {
    std::string dir = ::testing::TempDir() + "tunes_" + std::to_string(::getpid()) + "_" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The tone file as the game reads it: integers until the first other item.
std::vector<int> read_tone_file(const std::string& text, bool& all_numbers) {
    std::istringstream in(text);
    std::vector<int> steps;
    int value;
    while (in >> value) steps.push_back(value);
    // Reading stops either at the end of the text or at an item that is no integer. "440 523" ends
    // at the end and gives true; "440 x" stops at the x and gives false, with 440 still returned.
    // An empty text gives true and no steps.
    all_numbers = in.eof();
    return steps;
}

// What one run of the tool left behind; text is the tone file's content, or "(none)" if there is
// no such file.
struct compiled {
    int code;
    std::string err, text;
};

// Drops the all_numbers answer: a file with a stray item comes back cut short at that item.
std::vector<int> shipped_steps(const std::string& file) {
    bool all_numbers = false;
    return read_tone_file(slurp(game_dir() + "/" + file), all_numbers);
}

// The source is t.no1.txt and the result t.no1, without the last extension. The folder must hold
// no t.no1 from before if the caller wants "(none)" to mean that this run wrote nothing.
compiled compile(const std::string& dir, const std::string& source) {
    std::ofstream(dir + "/t.no1.txt") << source;
    auto r = run(tune_tool + " " + dir + " " + dir + "/t.no1.txt");
    return {r.code, r.err, std::filesystem::exists(dir + "/t.no1") ? slurp(dir + "/t.no1") : "(none)"};
}

}  // namespace

TEST(tune_tool, compiles_notes_rests_and_holds_to_hertz) {
    // Pitches count from A4 = 440 in equal temperament, rounded to whole hertz: C4 is 261.63 and
    // becomes 262, A0 is 27.5 and becomes 28. B#4 is the same key as C5, and Cb5 the same as B4. A
    // rest is 0, and ":3" repeats the step three times.
    const struct {
        const char* source;
        std::vector<int> steps;
    } cases[] = {
        {"A4", {440}},
        {"C4 C5 A5 C8", {262, 523, 880, 4186}},
        {"C#5 Db5 Bb3 F#4 B#4 Cb5", {554, 554, 233, 370, 523, 494}},
        {"A0", {28}},
        {"- C5 -", {0, 523, 0}},
        {"E5:3 -:2", {659, 659, 659, 0, 0}},
        {"# a remark\nG4 # F#4 is ignored\r\n\tE4\n", {392, 330}},
        {"", {}},
        {"C5:550", std::vector<int>(550, 523)},
    };
    std::string dir = scratch_dir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto out = compile(dir, c.source);
        // The cases share one folder, so a failed compile would leave the previous case's tone
        // file to be read; the test stops before that.
        ASSERT_EQ(out.code, 0) << out.err;
        bool all_numbers = false;
        EXPECT_EQ(read_tone_file(out.text, all_numbers), c.steps);
        EXPECT_TRUE(all_numbers) << out.text;
    }
}

TEST(tune_tool, refuses_bad_sources_and_writes_nothing) {
    // The length limit is tried on both sides: 550 steps compile in the test above, 551 do not. It
    // holds for the sum as well, as 300 + 251 = 551, and the message names the note that went
    // over.
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"C5 H4", "line 1: 'H4'"}, {"C9", "'C9'"},          {"C", "'C'"},       {"c5", "'c5'"},
        {"\nC5:0", "line 2: 'C5:0'"}, {"C5:x", "'C5:x'"},   {"C5:", "'C5:'"},   {"440", "'440'"},
        {"C5:551", "longer than 550"}, {"C5:300 D5:251", "'D5:251': the tune is longer than 550"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // Made anew for each case, so that "(none)" speaks of this source alone.
        std::string dir = scratch_dir();
        auto out = compile(dir, c.source);
        EXPECT_NE(out.code, 0);
        EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
        EXPECT_EQ(out.text, "(none)");
    }
}

// Every step blocks the game for a clock tick, so the tunes of frequent events stay short.
TEST(tone_files, are_well_formed_and_short_enough) {
    // Matched as the start of the file name. "tick." covers both tick.no1 and tick.no2, while
    // "face" has no dot and so covers every face, the sad one included.
    const struct {
        const char* prefix;
        std::size_t most;
    } caps[] = {{"hand.", 2}, {"tick.", 4}, {"cross.", 4}, {"face", 6}, {"looselif.", 20}};
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(game_dir())) {
        std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        if (ext != ".no1" && ext != ".no2") continue;
        SCOPED_TRACE(name);
        ++files;
        bool all_numbers = false;
        auto steps = read_tone_file(slurp(entry.path().string()), all_numbers);
        EXPECT_TRUE(all_numbers);
        EXPECT_GE(steps.size(), 1u);
        EXPECT_LE(steps.size(), 550u);
        // Small speakers hardly sound below about 200 Hz.
        for (int f : steps) EXPECT_TRUE(f == 0 || (f >= 200 && f <= 20000)) << f;
        // A file that matches no prefix is held only to the general limit of 550.
        for (const auto& cap : caps)
            if (name.rfind(cap.prefix, 0) == 0) {
                EXPECT_LE(steps.size(), cap.most);
            }
    }
    // With no tone files in the folder the loop would check nothing and pass.
    EXPECT_GT(files, 0);
    // The caps apply just to files that were found, so this tune is asked for by name in both
    // forms.
    EXPECT_TRUE(std::filesystem::exists(game_dir() + "/looselif.no1"));
    EXPECT_TRUE(std::filesystem::exists(game_dir() + "/looselif.no2"));
}

// The tick goes on the right answer after every answer, wrong ones too, and the
// neutral face follows the lost-life tune: neither may sound like a win.
TEST(tone_files, the_tick_and_the_neutral_face_are_one_note) {
    for (const char* file : {"tick.no1", "tick.no2", "face0.no1", "face0.no2"}) {
        SCOPED_TRACE(file);
        auto steps = shipped_steps(file);
        ASSERT_FALSE(steps.empty());
        // One note held for any number of steps passes; a rest in between would be a 0 and fail.
        // The check that follows rules out a tune of nothing but rests.
        for (int f : steps) EXPECT_EQ(f, steps[0]);
        EXPECT_NE(steps[0], 0);
    }
}

// A right answer plays the tick, then a face or a fruit: each opens its own way.
TEST(tone_files, every_fanfare_opens_its_own_way) {
    std::vector<std::pair<std::string, std::vector<int>>> openings;
    for (const char* base : {"tick", "face0", "face1", "face2", "face3", "face4", "strawb", "plum", "banana", "pineappl"})
        for (const char* level : {".no1", ".no2"}) {
            auto steps = shipped_steps(std::string(base) + level);
            ASSERT_FALSE(steps.empty()) << base << level;
            // Three steps, not three notes: a note held for three steps is the whole opening. A
            // shorter tune keeps its length, and openings of different lengths count as different.
            steps.resize(std::min<std::size_t>(steps.size(), 3));
            openings.push_back({base, steps});
        }
    // Each pair is compared once, across .no1 and .no2 too. Only the two forms of the same tune
    // may open alike.
    for (std::size_t i = 0; i < openings.size(); ++i)
        for (std::size_t j = i + 1; j < openings.size(); ++j)
            if (openings[i].first != openings[j].first) {
                EXPECT_NE(openings[i].second, openings[j].second) << openings[i].first << " and " << openings[j].first;
            }
}

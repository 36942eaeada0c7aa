// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Imported questions with more than three wrong answers are played with three
// of them, chosen by --seed.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pack/pack_tool.h"

namespace {

// The wrong answers of each question of a source, one string a question.
std::vector<std::string> wrong_answers(const std::string& source) {
    std::vector<std::string> out;
    std::istringstream in(source);
    std::vector<std::string> block;
    auto flush = [&] {
        if (block.size() == 5) out.push_back(block[2] + "/" + block[3] + "/" + block[4]);
        block.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) flush();
        else if (line[0] != '#') block.push_back(line);
    }
    flush();
    return out;
}

}  // namespace

TEST(wrong_answers, more_than_three_are_cut_to_three_by_the_seed) {
    struct {
        const char* file;
        std::string text;
        std::set<std::string> wrong;  // every wrong answer the question has
    } cases[] = {
        {"five.gift", "Which is red? {=Mars ~Venus ~Earth ~Moon ~Io ~Titan}\n",
         {"Venus", "Earth", "Moon", "Io", "Titan"}},
        {"six.aiken", "Which is red?\nA. Venus\nB. Earth\nC. Mars\nD. Moon\nE. Io\nF. Titan\nANSWER: C\n",
         {"Venus", "Earth", "Moon", "Io", "Titan"}},
        {"four.json",
         R"([{"type":"multiple","difficulty":"easy","category":"Space","question":"Which is red?",)"
         R"("correct_answer":"Mars","incorrect_answers":["Venus","Earth","Moon","Io"]}])",
         {"Venus", "Earth", "Moon", "Io"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = written(c.file, c.text);
        std::set<std::string> choices;
        for (int seed = 0; seed < 8; ++seed) {
            std::string args = " import " + file + " --seed " + std::to_string(seed);
            run_result r = run(tool() + args);
            ASSERT_EQ(r.code, 0) << r.err;
            std::vector<std::string> taken = wrong_answers(r.out);
            ASSERT_EQ(taken.size(), 1u) << r.out;
            EXPECT_NE(r.out.find("\nWhich is red?\nMars\n"), std::string::npos) << r.out;
            // The three taken and the ones the note names are the question's wrong answers, each once.
            std::set<std::string> named;
            std::istringstream parts(taken[0]);
            for (std::string w; std::getline(parts, w, '/');) named.insert(w);
            const std::string said = std::to_string(c.wrong.size()) + " wrong answers: took three, left out '";
            std::size_t from = r.err.find(said);
            ASSERT_NE(from, std::string::npos) << r.err;
            from += said.size();
            std::string left_out = r.err.substr(from, r.err.find("' (--seed chooses others)", from) - from);
            for (std::size_t at = 0;;) {
                std::size_t end = left_out.find("', '", at);
                EXPECT_TRUE(named.insert(left_out.substr(at, end - at)).second) << left_out;
                if (end == std::string::npos) break;
                at = end + 4;
            }
            EXPECT_EQ(named, c.wrong) << r.err;
            // The same seed, the same choice.
            EXPECT_EQ(run(tool() + args).out, r.out);
            choices.insert(taken[0]);
            // --strict makes the note an error, and nothing is written.
            if (seed == 0) {
                EXPECT_EQ(run(tool() + args + " --strict").code, 1);
            }
        }
        EXPECT_GT(choices.size(), 1u) << "the seed chooses";
    }
}

TEST(wrong_answers, one_that_cannot_be_shown_goes_first) {
    // Of five wrong answers, the one with a character of no plain form is left
    // out; of three, it keeps the question from being played.
    std::string file = written("infinity.gift",
                               "::a:: Which is red? {=Mars ~Venus ~\xE2\x88\x9E ~Moon ~Io}\n\n"
                               "::b:: Which is blue? {=Neptune ~Mars ~\xE2\x88\x9E ~Io}\n");
    run_result r = run(tool() + " import " + file);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(wrong_answers(r.out), (std::vector<std::string>{"Venus/Moon/Io"})) << r.out;
    EXPECT_NE(r.err.find("warning: the wrong answer '\xE2\x88\x9E' left out: '\xE2\x88\x9E' (U+221E) in a wrong answer has no plain "
                         "form"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(":3:39: warning: question skipped: '\xE2\x88\x9E' (U+221E) in the second wrong answer"), std::string::npos) << r.err;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// check's warnings of questions that tell their own answer, or another's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/pack_tool.h"

namespace {

std::string fixture(const std::string& name) {
    return std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/quiz/" + name;
}

}  // namespace

// Each warning where it belongs, and none on the question beside it that
// looks alike but gives nothing away.
TEST(give_aways, each_kind_on_a_pack_of_its_own) {
    std::string file = fixture("give_aways.txt");
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 0) << "warnings only";
    EXPECT_EQ(reported(r.out, file), (std::vector<std::string>{
                                         "4: warning",   // Mexico City, for the capital of Mexico
                                         "30: warning",  // 385,000 to the nearest 10,000
                                         "47: warning",  // the Walkman's maker named with it
                                     }))
        << r.out;
    for (const char* said : {
             ":4: warning: the right answer alone has the question's word 'mexico': it gives itself away",
             ":30: warning: '385,000' is not to the nearest 10,000, as the question asks",
             ":47: warning: the question names 'Sony' and tells what the question at line 41 (\"Which company made "
             "the first Walkman?\") asks: one gives the other away",
         })
        EXPECT_NE(r.out.find(file + said), std::string::npos) << said << "\n" << r.out;
    EXPECT_NE(r.out.find("0 errors, 3 warnings (1 answer-in-question, 1 rounding, 1 names-another)\n"), std::string::npos)
        << r.out;
    // The Beatles among Queen, Oasis and Blur is a note of form, told when asked for.
    run_result notes = run(tool() + " check --notes " + file);
    EXPECT_NE(notes.out.find(file + ":16: note: the right answer alone starts with 'The': all four alike in form"),
              std::string::npos)
        << notes.out;
    EXPECT_NE(notes.out.find("3 warnings, 1 note ("), std::string::npos) << notes.out;
    EXPECT_EQ(run(tool() + " check --notes --strict " + file).code, 1) << "the warnings are errors, the note not";
    // An imported pack is told the same, and --strict makes them errors.
    std::string gift = written("walkman.gift", "Which company made the first Walkman? {=Sony ~Panasonic ~Philips ~Toshiba}\n\n"
                                               "In which year did Sony sell the first Walkman? {=1979 ~1969 ~1989 ~1999}\n");
    run_result g = run(tool() + " check " + gift);
    EXPECT_NE(g.out.find(gift + ":3:1: warning: the question names 'Sony'"), std::string::npos) << g.out;
    EXPECT_EQ(run(tool() + " build --strict " + gift + " -o " + temp("qse")).code, 1);
}

// Questions of the bank as they once stood.
TEST(give_aways, the_old_banks_cases) {
    std::string file = fixture("old_bank_cases.txt");
    run_result r = run(tool() + " check --notes " + file);
    for (const char* said : {
             ":10: warning: the right answer alone has the question's word 'lion'",  // Simba, a lion cub
             ":17: warning: the question names 'Apple' and tells what the question at line 3",  // the iPhone
             ":27: warning: '150,000' is not to the nearest 100,000",  // the speed of light
             ":28: warning: '30,000' is not to the nearest 100,000",
             ":32: warning: the right answer alone has the question's word 'opera'",  // the Paris Opera House
             ":38: note: the right answer alone starts with 'The'",  // The United Kingdom
             ":46: warning: the right answer alone has the question's word 'sudan'",  // independent from Sudan
             ":52: note: the right answer alone starts with 'The'",  // The West Indies
         })
        EXPECT_NE(r.out.find(file + said), std::string::npos) << said << "\n" << r.out;
}

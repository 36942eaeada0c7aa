// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// GIFT as authors write it: questions on consecutive lines, answers without
// braces, signs left unescaped, markup named before the first question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack_tool.h"

namespace {

// Each question of a source as "question = right answer"; stages aside.
std::vector<std::string> taken(const std::string& source) {
    // Cuts after the first ": " of each entry from questions_of, so a later one inside the
    // question stays. What stands before the question must not hold one itself.
    std::vector<std::string> out;
    for (const std::string& q : questions_of(source)) out.push_back(q.substr(q.find(": ") + 2));
    return out;
}

}  // namespace

TEST(gift, questions_on_consecutive_lines_are_questions_of_their_own) {
    // The doubled backslash leaves \n for the shell's printf to turn into a line end. The exit
    // code is that of the tool, the last command in the pipe, and with "-" both ways the source
    // comes out on stdout.
    run_result r = run("printf 'Q1? {=a ~b ~c ~d}\\nQ2? {=e ~f ~g ~h}\\n' | " + tool() + " import - -o - --strict");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(taken(r.out), (std::vector<std::string>{"Q1? = a", "Q2? = e"}));
    EXPECT_NE(r.err.find("2 questions: 0 errors, 0 warnings; none skipped"), std::string::npos) << r.err;
}

TEST(gift, reads_what_authors_leave_and_warns_of_it) {
    struct {
        const char* what;
        const char* gift;
        std::vector<std::string> taken, warnings;  // "LINE:COLUMN: kind" as reported
    } cases[] = {
        {"a title starts a question", "::A:: Q1 {=a ~b ~c ~d}\n::B:: Q2 {\n=e\n~f\n~g\n~h\n}\nQ3 {=i ~j ~k ~l}\n",
         {"Q1 = a", "Q2 = e", "Q3 = i"}, {}},
        {"answers without braces", "Q1?\n=one\n~two\n~three\n~four\nQ2?\n~five\n=six\n~seven\n~eight\n",
         {"Q1? = one", "Q2? = six"}, {"1: warning"}},
        {"unescaped signs in the text", "Is 2+2=4? {=yes ~no ~maybe ~never}\n\nWhich set is {1, 2}? {=a ~b ~c ~d}\n",
         {"Is 2+2=4? = yes", "Which set is {1, 2}? = a"}, {"1:1: warning", "3:1: warning", "3:1: warning"}},
        {"markup named first", "[html]Which is <b>red</b>? {=Mars ~Venus ~Earth ~Moon}\n[markdown]Q2 {=e ~f ~g ~h}\n",
         {"Which is red? = Mars", "Q2 = e"}, {}},
        {"escaped signs stay quiet", "Is 2+2\\=4? {=yes ~no ~maybe ~never}\n", {"Is 2+2=4? = yes"}, {}},
        {"a missing word", "The sky is {=blue ~green ~red ~pink} today.\nQ2 {=e ~f ~g ~h}\n",
         {"The sky is _____ today. = blue", "Q2 = e"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The name .txt does not tell the format and no --from is given, so each case must also be
        // recognised as GIFT by its content, even the one without braces.
        std::string file = written("quiz.txt", c.gift);
        run_result r = run(tool() + " import " + file + " -o -");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("read as GIFT"), std::string::npos) << r.err;
        EXPECT_EQ(taken(r.out), c.taken) << r.err;
        EXPECT_EQ(reported(r.err, file), c.warnings) << r.err;
    }
}

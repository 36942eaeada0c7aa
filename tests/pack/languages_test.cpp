// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Packs in the languages of the game's code page keep their letters: what
// is kept, what is made plain and warned of, and the way through the
// question file and back in UTF-8. A script the fonts cannot draw is one
// error a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pack/pack_tool.h"

namespace {

std::string letters(const std::string& name) {
    return std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/letters/" + name;
}

std::size_t occurrences(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
}

}  // namespace

TEST(languages, keep_their_letters_through_the_question_file_and_back) {
    // Spanish, Portuguese, French and German as a teacher's tool writes them.
    const std::string gift = letters("languages.gift");
    const std::string source = slurp(letters("languages.txt"));
    run_result r = run(tool() + " import " + gift);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, source);
    for (const char* kept : {"\u00bfCu\u00e1ntos a\u00f1os", "\u00a1Qu\u00e9 fr\u00edo!", "S\u00e3o Paulo",
                             "come\u00e7a o ver\u00e3o", "Mar\u00e7o", "\u00c9douard", "C\u00e9zanne",
                             "hei\u00dft die gr\u00f6\u00dfte Stadt \u00d6sterreichs", "gr\u00fc\u00dfen"})
        EXPECT_NE(source.find(kept), std::string::npos) << kept;
    // Made plain: the œ and the capital ẞ (warned of: they change a word),
    // typographic quotes and the narrow no-break spaces of French (not warned).
    for (const char* plain : {"le coeur d'une pomme ?", "\u00ab Les Nymph\u00e9as \u00bb ?", "GROSS?", "\"gro\u00df\""})
        EXPECT_NE(source.find(plain), std::string::npos) << plain;
    EXPECT_EQ(reported(r.err, gift), (std::vector<std::string>{"17:1: warning", "25:1: warning"})) << r.err;
    EXPECT_NE(r.err.find("'\u0153' (U+0153) is not among the game's letters and is shown as 'oe': 'c\u0153ur' becomes "
                         "'coeur' (1 word of the file changed so)"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("'\u1e9e' (U+1E9E) is not among the game's letters and is shown as 'SS': 'GRO\u1e9e' becomes "
                         "'GROSS'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("4 stages, 8 questions: 0 errors, 2 warnings; none skipped; 15 characters made plain"),
              std::string::npos)
        << r.err;

    // The question file holds the code page's bytes (858: ñ is 0xA4, ß 0xE1), not UTF-8.
    std::string qse = temp("qse");
    ASSERT_EQ(run(tool() + " build " + gift + " -o " + qse).code, 0);
    const std::string bytes = slurp(qse);
    EXPECT_EQ(occurrences(bytes, "\xA4"), occurrences(source, "\u00f1"));
    EXPECT_EQ(occurrences(bytes, "\xE1"), occurrences(source, "\u00df"));
    EXPECT_EQ(bytes.find("\u00f1"), std::string::npos);
    // Unpacked, exported and read again: the same UTF-8.
    EXPECT_EQ(run(tool() + " unpack " + qse).out, source);
    std::string own = written("languages.txt", source);
    run_result checked = run(tool() + " check " + own);
    EXPECT_EQ(checked.code, 0) << checked.out;
    EXPECT_TRUE(reported(checked.out, own).empty()) << checked.out;
    std::string again = temp("qse_again");
    ASSERT_EQ(run(tool() + " build " + own + " -o " + again).code, 0);
    EXPECT_EQ(slurp(again), bytes);
    for (const char* to : {"gift", "aiken", "csv"}) {
        SCOPED_TRACE(to);
        std::string exported = temp(std::string("languages.") + to);
        ASSERT_EQ(run(tool() + " export " + own + " --to " + to + " -o " + exported).code, 0);
        EXPECT_NE(slurp(exported).find("\u00bfCu\u00e1ntos a\u00f1os tiene un siglo?"), std::string::npos);
        if (std::string(to) == "gift") {
            EXPECT_EQ(run(tool() + " import " + exported + " --quiet").out, source);
        }
    }
}

TEST(languages, a_script_the_fonts_cannot_draw_skips_its_questions_with_one_warning_a_file) {
    std::string file = written("scripts.gift",
                               "Which is Athens? {=\u0391\u03b8\u03ae\u03bd\u03b1 ~Roma ~Paris ~Wien}\n\n"
                               "Which is Sparta? {=\u03a3\u03c0\u03ac\u03c1\u03c4\u03b7 ~Roma ~Paris ~Wien}\n\n"
                               "\u039c\u03b9\u03b1 \u03b5\u03c1\u03ce\u03c4\u03b7\u03c3\u03b7? {=A ~B ~C ~D}\n\n"
                               "Which is Moscow? {=\u041c\u043e\u0441\u043a\u0432\u0430 ~Roma ~Paris ~Wien}\n\n"
                               "\u0413\u0434\u0435 \u041a\u0438\u0435\u0432? {=A ~B ~C ~D}\n\n"
                               "Which is in Spain? {=Madrid ~Roma ~Paris ~Wien}\n");
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(reported(r.out, file), (std::vector<std::string>{"1:20: warning", "7:20: warning"})) << r.out;
    EXPECT_NE(r.out.find(":1:20: warning: Greek letters in 3 questions, left out: the game's fonts draw Latin letters only"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(":7:20: warning: Cyrillic letters in 2 questions, left out"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("question skipped"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 questions: 0 errors, 2 warnings; 5 skipped: 5 a character with no plain form"),
              std::string::npos)
        << r.out;
    // The rest is written.
    run_result i = run(tool() + " import " + file + " --quiet");
    EXPECT_EQ(i.code, 0) << i.err;
    EXPECT_NE(i.out.find("Which is in Spain?\nMadrid\n"), std::string::npos) << i.out;
}

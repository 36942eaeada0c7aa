// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Text files as authors bring them: one that no reader takes is named for
// what it looks like; tiny categories make stages of a size; a large file
// with a letter or two the fonts cannot draw is written all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/readers/import.h"
#include "pack_tool.h"

// All five texts are well-formed files of some kind but hold no playable question, so the tool
// must refuse the file as a whole: exit code 1, one error on the file itself, and a guess at what
// the text is. The looks column holds that guess word for word.
TEST(text_files, a_text_no_reader_takes_is_one_error_naming_what_it_looks_like) {
    struct {
        const char* what;
        std::string text;
        const char* looks;
    } cases[] = {
        {"prose", std::string(3, ' ') + "The planets go round the sun, each on a path of its own, and the moons go round the "
                  "planets; a year is one round of the earth, a month nearly one of the moon, and so it goes on.\n",
         "prose"},
        {"LaTeX", "\\documentclass{article}\n\\begin{document}\nWhich is red?\n\\end{document}\n", "LaTeX"},
        {"CSV", "Which is red?,Mars,Venus,Earth\nWhich is blue?,Neptune,Mars,Venus\n",
         "CSV without a header row that names the question and answers"},
        {"a plain list", "Mars\nVenus\nEarth\nJupiter\n", "a plain list of lines"},
        {"choices with no answer", "Which is red?\na) Mars\nb) Venus\nc) Earth\nd) Moon\n",
         "labelled choices (1 question with 'a)', 'b)' ...) but no right answer told"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses the same file name, so only the text can tell the cases apart.
        std::string file = written("notes.txt", c.text);
        run_result r = run(tool() + " import " + file + " -o -");
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(reported(r.err, file), std::vector<std::string>{}) << r.err;  // no line-by-line complaints
        // The message is matched up to "read are ", so the list of readers that follows can grow
        // without touching this test.
        EXPECT_NE(r.err.find(file + ": error: looks like " + c.looks + ", which is no question pack read: read are "),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(" 1 error, 0 warnings"), std::string::npos) << r.err;
    }
}

// One-question categories are joined in file order until a stage holds about 15. Forty of them
// give 15, 15 and 10 questions, while the category of six keeps its own stage.
TEST(text_files, categories_of_a_question_or_two_make_stages_of_a_size) {
    std::string gift;
    for (int i = 1; i <= 40; ++i) {
        // Forty categories of one question, then one of six that stays a stage.
        gift += "$CATEGORY: Topic " + std::to_string(i) + "\n\nQ" + std::to_string(i) + " {=a ~b ~c ~d}\n\n";
    }
    // Six questions are above the limit of 5 in the warning, so Big must not be drawn into the
    // stage before it.
    gift += "$CATEGORY: Big\n\n";
    for (int i = 0; i < 6; ++i) gift += "B" + std::to_string(i) + " {=a ~b ~c ~d}\n\n";
    std::string file = written("topics.gift", gift);
    run_result r = run(tool() + " import " + file + " -o -");
    EXPECT_EQ(r.code, 0) << r.err;
    std::vector<std::string> titles;
    // The first heading may open the output with no newline before it, hence 2 characters to skip
    // there and 3 for a "\n# " match. For "\n# Big\n" found at k, the title starts at k + 3 and
    // the closing newline is at k + 6, which leaves 3 letters. Searching from at + 1 steps over
    // the newline that begins the match.
    for (std::size_t at = r.out.find("# "); at != std::string::npos; at = r.out.find("\n# ", at + 1))
        titles.push_back(r.out.substr(at + (r.out[at] == '\n' ? 3 : 2), r.out.find('\n', at + 1) - at -
                                                                          (r.out[at] == '\n' ? 3 : 2)));
    // A joined stage takes the name of its first category: topics 1 to 15, 16 to 30 and 31 to 40
    // become Topic 1, Topic 16 and Topic 31.
    EXPECT_EQ(titles, (std::vector<std::string>{"Topic 1", "Topic 16", "Topic 31", "Big"})) << r.out;
    EXPECT_NE(r.err.find("warning: 40 categories of fewer than 5 questions each made 3 stages of up to about 15, in "
                         "file order, each named after its first"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("4 stages, 46 questions"), std::string::npos) << r.err;
}

// Being small is not enough for a merge: four stages of one block each come back as they were,
// with no note. The function changes the pack in place, so both the pack and the notes are
// checked.
TEST(text_files, a_few_categories_stay_stages_however_small) {
    pack p;
    for (int s = 0; s < 4; ++s) p.stages.push_back({{}, "S" + std::to_string(s), {block{}}});
    std::vector<problem> notes;
    merge_small_stages(p, notes);
    EXPECT_EQ(p.stages.size(), 4u);
    EXPECT_TRUE(notes.empty());
}

TEST(text_files, a_large_file_with_a_greek_sign_and_a_han_question_is_written_but_for_that_one) {
    std::string text;
    for (int i = 1; i <= 4000; ++i) {
        std::string q = "Question number " + std::to_string(i) + "?";
        // The Greek letter has a plain spelling and is replaced, so this question stays. The Han
        // letters in question 3000 have none, and cost the whole question.
        if (i == 1234) q = "What does \u03bb stand for in physics?";
        if (i == 3000) q = "Which city is \u6771\u4eac?";
        text += q + "\na) One\nb) Two\nc) Three\nd) Four\nAnswer: " + std::string(1, "abcd"[i % 4]) + "\n\n";
    }
    std::string file = written("big.txt", text);
    run_result r = run(tool() + " import " + file + " -o -");
    // The cut keeps a failure readable, as thousands of questions could each add lines to the
    // error output.
    EXPECT_EQ(r.code, 0) << r.err.substr(0, 2000);
    std::vector<std::string> taken = questions_of(r.out);
    EXPECT_EQ(taken.size(), 3999u);
    EXPECT_NE(r.out.find("\nWhat does lambda stand for in physics?\n"), std::string::npos);
    EXPECT_EQ(r.out.find("Which city is"), std::string::npos);
    EXPECT_NE(r.err.find(":8632: warning: '\u03bb' (U+03BB), a Greek letter used as a sign, written as 'lambda'"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(":20994: warning: Han letters in 1 question, left out: the game's fonts draw Latin letters "
                         "only"),
              std::string::npos)
        << r.err;
    // Both the replaced letter and the skipped question count as warnings only, which is why the
    // exit code above is 0.
    EXPECT_NE(r.err.find(" 3999 questions: 0 errors, "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; 1 skipped: 1 a character with no plain form"), std::string::npos) << r.err;
}

// Each expected question ends in " = " and its right answer, so a mark read on the wrong choice
// fails the comparison. In the German lists a tick, bold and underlining each tell one answer. The
// fourth question has no mark and is skipped with its line number, yet the import still succeeds.
TEST(text_files, latex_exams_and_lists_of_choices) {
    struct {
        const char* file;
        std::vector<std::string> taken;
        std::vector<std::string> skipped;
        const char* shape;
    } cases[] = {
        {"exam_es.tex",
         {"Geograf\u00eda: \u00bfCu\u00e1l es la capital de Francia? = Par\u00eds",
          "Geograf\u00eda: \u00bfCu\u00e1ntas patas tiene una ara\u00f1a? = Ocho"},
         {},
         "read as LaTeX: 2 of 2 questions, choices labelled 'a)' to 'd)', the right one told by a tick"},
        {"lists_de.tex",
         {"Chemie: Welches Element hat das Symbol Fe? = Eisen", "Chemie: Was ist H$_2$O? = Wasser",
          "Chemie: Wie viele Planeten hat das Sonnensystem? = Acht"},
         {"27: 4 choices, none told right: no answer line after them, no mark on one, no answer key"},
         "read as LaTeX: 3 of 4 questions, choices labelled 'a)' to 'd)', the right one told by a tick (1), bold (1), "
         "underlining (1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/labelled/" + c.file;
        run_result r = run(tool() + " import " + file + " -o -");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(questions_of(r.out), c.taken) << r.err;
        EXPECT_EQ(skips_of(r.err, file), c.skipped) << r.err;
        EXPECT_NE(r.err.find(c.shape), std::string::npos) << r.err;
    }
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack on the other files authors have: Moodle XML, QTI, quiz JSON
// in its common shapes, Markdown lists, workbooks, trivia text, lax Aiken,
// and files that are no pack at all. Each case says which questions are
// taken and which are skipped, and why.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pack/pack_tool.h"
#include "pack/workbook.h"

// Each expected string joins stage, question and right answer, so one comparison pins all three.
// The stages are the file's own categories. The plain ampersand in Earth & Sea also shows that the
// text is decoded, since XML cannot hold a bare one outside CDATA.
TEST(authors_files, moodle_xml_with_categories_cdata_html_and_other_types) {
    std::string file = formats("moodle.xml");
    // With import, the pack goes to out and the remarks about it go to err. With check, the
    // remarks are looked for in out, and just the note on how the file was read is looked for in
    // err. A test that searches the wrong one finds nothing.
    run_result r = run(tool() + " import " + file);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(taken_here(r.out),
              (std::vector<std::string>{"Sky and Space: Which planet is known as the Red Planet? = Mars",
                                        "Sky and Space: How many moons does Mars have? = Two",
                                        "Earth & Sea: Which is the largest ocean on Earth? = Pacific"}));
    // Five choices play with three of the wrong ones.
    EXPECT_NE(r.err.find(file + ":33: warning: 4 wrong answers: took three, left out 'Twelve'"), std::string::npos)
        << r.err;
    // The leading numbers are lines of moodle.xml, as is the 33 above, so a line added near the
    // top of that fixture shifts them all. Skipped questions do not fail the import: the exit code
    // asserted above is still 0.
    EXPECT_EQ(skips_of(r.err, file),
              (std::vector<std::string>{
                  "25: a true/false question 'Sun is a star': the game asks multiple choice",
                  "44: answers worth part of the marks (50%, 50%) 'Deepest': the game has one right answer",
                  "53: a short-answer question 'Salt': the game asks multiple choice",
              }))
        << r.err;
    // Told by its content under another name too.
    run_result txt = run(tool() + " import " + written("export.txt", slurp(file)));
    // The output can match although the file is now called export.txt, because these stages come
    // from categories inside the file. Where a format names no stage, as in several of the JSON
    // cases, the file name supplies it and a renamed copy would differ.
    EXPECT_EQ(txt.out, r.out);
    EXPECT_NE(txt.err.find("read as Moodle XML, by its content"), std::string::npos) << txt.err;
    // Broken XML is one error at its line.
    run_result broken = run(tool() + " check " + written("broken.xml", "<quiz>\n<question type=\"multichoice\">\n</quiz>\n"));
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.out.find("broken.xml:4:"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("not well-formed XML"), std::string::npos) << broken.out;
}

// The rows ask much the same question and differ in how the right answer is named. In the second
// row, correctAnswer 2 alone could mean Earth counted from 0 or Mars counted from 1. The 4 in the
// next question is past the last index, 3, so it settles the count for the whole file.
TEST(authors_files, quiz_json_in_the_shapes_it_comes_in) {
    // Both are finished JSON fragments, with quotes and brackets, to be spliced into the rows.
    // Their order matters: Mars is index 1 from 0, number 2 from 1, and letter b, and the rows
    // rely on all three.
    const std::string red = "\"Which is red?\"", options = "[\"Venus\", \"Mars\", \"Earth\", \"Moon\"]";
    struct {
        const char* what;
        std::string json;
        std::vector<std::string> taken;
        const char* shape;
    } cases[] = {
        {"a bare array, an index from 0",
         "[{\"question\": " + red + ", \"options\": " + options + ", \"answer\": 1}]",
         {"quiz: Which is red? = Mars"},
         "[{\"question\", \"options\", \"answer\"}], the right answer as an index from 0"},
        {"under \"questions\", an index from 1, told by an answer past the last from 0",
         "{\"questions\": [{\"question\": " + red + ", \"choices\": " + options +
             ", \"correctAnswer\": 2}, {\"question\": \"Which is cold?\", \"choices\": [\"Sun\", \"Lava\", "
             "\"Fire\", \"Ice\"], \"correctAnswer\": 4}]}",
         {"quiz: Which is red? = Mars", "quiz: Which is cold? = Ice"},
         "{\"questions\": [{\"question\", \"choices\", \"correctAnswer\"}]}, the right answer as an index from 1"},
        {"a letter, and a category for the stage",
         "[{\"text\": " + red + ", \"answers\": " + options + ", \"correct\": \"b\", \"category\": \"Sky\"}]",
         {"Sky: Which is red? = Mars"},
         "the right answer as a letter"},
        {"the text of the answer, in groups named by their keys",
         "{\"quiz\": {\"Sky\": {\"q1\": {\"question\": " + red + ", \"options\": " + options +
             ", \"answer\": \"Mars\"}}}}",
         {"Sky: Which is red? = Mars"},
         "the right answer as the text"},
        {"a flag on each option",
         "[{\"question\": " + red + ", \"options\": [{\"text\": \"Venus\", \"isCorrect\": false}, {\"text\": "
             "\"Mars\", \"isCorrect\": true}, {\"text\": \"Earth\"}, {\"text\": \"Moon\"}]}]",
         {"quiz: Which is red? = Mars"},
         "a flag on each option"},
        {"the right answer beside the wrong ones",
         "[{\"question\": " + red + ", \"correct_answer\": \"Mars\", \"wrong_answers\": [\"Venus\", \"Earth\", "
             "\"Moon\"]}]",
         {"quiz: Which is red? = Mars"},
         "its text, beside the wrong ones"},
    };
    // The rows share the name quiz.json, which is where the stage quiz comes from in those without
    // a category or a named group. The other two must give Sky instead.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        run_result r = run(tool() + " import " + written("quiz.json", c.json));
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(taken_here(r.out), c.taken) << r.out;
        EXPECT_NE(r.err.find(std::string("read as quiz JSON ")), std::string::npos) << r.err;
        // The shape is looked for separately from the words before it because some rows hold the
        // whole layout and others just its ending, which says how the right answer is given.
        EXPECT_NE(r.err.find(c.shape), std::string::npos) << r.err;
    }
    // Questions it cannot play are skipped, saying why.
    std::string mixed = written("mixed.json",
                                "[{\"question\": \"Two?\", \"options\": [\"a\", \"b\"], \"answer\": 0},\n"
                                " {\"question\": \"Which?\", \"options\": " + options + ", \"answer\": \"Pluto\"},\n"
                                " {\"question\": \"None?\", \"options\": " + options + "}]");
    run_result m = run(tool() + " check " + mixed);
    // Positions are line and column, and they point at what is to blame. 1:15 is the opening quote
    // of the question text, 2:82 the opening quote of the value "Pluto", and 3:2 the brace of an
    // object that has no answer to point at. Changing the spacing or the options moves these
    // columns.
    EXPECT_EQ(skips_of(m.out, mixed),
              (std::vector<std::string>{"1:15: 2 choices, 1 right: the game asks one right and three or more wrong answers",
                                        "2:82: the answer 'Pluto' names none of the 4 options",
                                        "3:2: no right answer: \"answer\" (or \"correct\", \"correctAnswer\") or a "
                                        "\"correct\" flag on the options names it"}))
        << m.out;
    // A layout it does not know is one error that names the keys it found.
    run_result other = run(tool() + " check " + written("other.json", "{\"deck\": [{\"front\": \"Q\", \"back\": \"A\"}]}"));
    EXPECT_EQ(other.code, 1);
    // Two lines are the error and the closing summary. Counting them makes sure the unknown layout
    // does not also bring a complaint for each object in it.
    EXPECT_EQ(lines_of(other.out).size(), 2u) << other.out;
    // The keys are listed from the outside in, the one that holds the array first, so that an
    // author can recognise the layout.
    EXPECT_NE(other.out.find("the objects have the keys 'deck', 'front', 'back'"), std::string::npos) << other.out;
}

TEST(authors_files, markdown_task_lists_and_lettered_choices) {
    std::string tasks = formats("task_list.md");
    run_result t = run(tool() + " import " + tasks);
    ASSERT_EQ(t.code, 0) << t.err;
    // Headings that ask nothing name the stages; "Question 2" only numbers its question.
    EXPECT_EQ(taken_here(t.out),
              (std::vector<std::string>{"Space: Which planet is known as the Red Planet? = Mars",
                                        "Chemistry: Which gas do plants take in? = Carbon dioxide"}));
    // This question has a right answer marked but just two wrong ones, and the game needs three.
    // It is dropped with a warning while the other questions of the file are still taken.
    EXPECT_EQ(skips_of(t.err, tasks),
              (std::vector<std::string>{"14: 3 choices, 1 right: the game asks one right and three or more wrong answers"}));

    std::string lettered = formats("lettered.md");
    run_result l = run(tool() + " import " + lettered);
    ASSERT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(taken_here(l.out),
              (std::vector<std::string>{"Capitals: What is the capital of Italy? = Rome",
                                        "Capitals: What is the capital of Spain? = Madrid",
                                        "Capitals: What is the capital of Peru? = Lima"}));
    // A question with choices but no answer line is skipped, not given a guessed answer. The three
    // complete ones before it are unaffected.
    EXPECT_EQ(skips_of(l.err, lettered), (std::vector<std::string>{"32: no answer line after its choices"}));
    // Notes with braces in their code are Markdown, not GIFT: one error, that nothing is asked.
    run_result notes =
        run(tool() + " check " + written("notes.txt", "# JavaScript\n\n## Objects\n\n```js\nconst a = {=b, ~c};\n{\n}\n```\n"));
    // A file that yields no question at all fails the check, unlike one where some questions are
    // skipped and at least one can be played.
    EXPECT_EQ(notes.code, 1);
    EXPECT_EQ(lines_of(notes.out).size(), 2u) << notes.out;
    EXPECT_NE(notes.out.find("error: no question in the file, read as Markdown"), std::string::npos) << notes.out;
    // Both are told from our own source, which has headings too, when named .txt.
    for (const std::string& file : {tasks, lettered}) {
        // Both fixtures are written under the same neutral name, so neither the extension nor the
        // stem can give the format away. Headings alone cannot decide it either; the task boxes or
        // lettered choices have to.
        run_result txt = run(tool() + " check " + written("notes.txt", slurp(file)));
        EXPECT_NE(txt.err.find("read as Markdown, by its content"), std::string::npos) << txt.err;
    }
}

// Most of the names claim a format the tool reads, so the content has to overrule the extension.
// The HTML row also holds a GIFT-like answer block in braces, which must not win over the page
// around it.
TEST(authors_files, a_file_that_is_no_pack_is_one_error_naming_what_it_is) {
    // The byte strings give their length because a plain literal would end at its first zero byte:
    // 24 is the twelve letters of WordDocument at two bytes each, and 28 is an 8-byte start plus
    // the 20 letters of the path. The ELF literal is split after \x7f because a hex escape would
    // otherwise take the E as another digit.
    struct {
        const char* name;
        std::string bytes;
        const char* looks;
    } cases[] = {
        {"page.txt", "<!DOCTYPE html>\n<html><body><p>Quiz</p>{=a ~b}\n</body></html>\n", "HTML"},
        {"quiz.gift",
         std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0') +
             std::string("W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0", 24),
         "a Word 97-2003 document (.doc)"},
        {"quiz.csv", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
         "an Excel 97-2003 workbook (.xls)"},
        {"quiz.txt", std::string("PK\x03\x04\x14\0\0\0ppt/presentation.xml", 28), "a PowerPoint presentation"},
        {"quiz.aiken", std::string("PK\x03\x04\x14\0\0\0notes.bin", 17), "a ZIP archive"},
        {"quiz.json", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0", 12) + std::string(200, '\x01'), "binary data"},
    };
    // The two Office 97-2003 rows open with the same eight bytes. The first goes on to the name
    // WordDocument, the second has nothing but zeros after them, and that must be enough to tell a
    // document from a workbook.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = written(c.name, c.bytes);
        run_result r = run(tool() + " check " + file);
        EXPECT_EQ(r.code, 1);
        std::vector<std::string> lines = lines_of(r.out);
        // This has to be an assertion that stops the test, since the lines below index the vector
        // and an empty output would leave nothing to index.
        ASSERT_EQ(lines.size(), 2u) << r.out << r.err;
        EXPECT_EQ(lines[0].find(file + ": error: looks like " + c.looks), 0u) << lines[0];
        EXPECT_NE(lines[0].find(", which is not a question pack: "), std::string::npos) << lines[0];
        // No format was settled on, so the note that names one must not appear beside the refusal.
        EXPECT_EQ(r.err.find("read as"), std::string::npos) << r.err;
    }
}

TEST(authors_files, the_games_question_file_under_another_name_is_told_by_its_content) {
    std::string qse = temp("qse");
    // The question file is built afresh from the GIFT sample, so the test holds no binary fixture
    // that could fall behind the format.
    ASSERT_EQ(run(tool() + " build " + formats("sample_gift.txt") + " -o " + qse).code, 0);
    std::string copy = written("questions.bak", slurp(qse));
    run_result r = run(tool() + " unpack " + qse);
    run_result c = run(tool() + " import " + copy);
    EXPECT_EQ(c.code, 0) << c.err;
    // The output of unpack on the properly named file is the yardstick. The sample can change
    // without any expected text here having to follow.
    EXPECT_EQ(c.out, r.out);
    EXPECT_NE(c.err.find("read as the game's question file, by its content"), std::string::npos) << c.err;
}

TEST(authors_files, no_file_gives_more_than_a_screenful_of_one_kind) {
    std::string many;
    for (int i = 0; i < 45; ++i) many += "Question " + std::to_string(i) + "?\nA. One\nB. Two\nANSWER: A\n\n";
    // This one question with four choices keeps the file playable. Without it the check would end
    // in an error for a file with no question, and the exit code below would not be 0.
    many += "Which is last?\nA. This\nB. That\nC. Other\nD. None\nANSWER: A\n";
    std::string file = written("many.aiken", many);
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 0) << r.out;
    std::vector<std::string> lines = lines_of(r.out);
    // The 22 lines are twenty warnings, the line that stands for the other 25, and the summary.
    // The indexes 20 and 21 below depend on that count.
    ASSERT_EQ(lines.size(), 22u) << r.out;
    EXPECT_EQ(lines[20], file + ":101: warning: 25 more warnings of this kind from here on, not shown (--all shows them): question "
                                "skipped: 2 choices, 1 right: the game asks one right and three or more wrong answers");
    // The summary counts them all.
    EXPECT_NE(lines[21].find("1 questions: 0 errors, 45 warnings; 45 skipped: 45 not four answers"),
              std::string::npos)
        << lines[21];
}

TEST(authors_files, a_workbook_template_with_title_rows) {
    std::string book = temp("template.xlsx");
    ASSERT_TRUE(write_template(book));
    // The sheet has to be named because the first one is read by default, and here that is 'Read
    // me', which holds no questions.
    run_result r = run(tool() + " import " + book + " --sheet Quiz");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(taken_here(r.out),
              (std::vector<std::string>{"template: Which planet is red? = Mars",
                                        "template: When did the Second World War end? = 1945"}));
    // In a workbook the two numbers are the row and the column. Rows are counted from the top of
    // the sheet, title rows included, so they match what the author sees in the spreadsheet.
    EXPECT_EQ(skips_of(r.err, book),
              (std::vector<std::string>{"6:2: 4 choices, 2 right: the game asks one right and three or more wrong answers",
                                        "7:2: 2 choices, 1 right: the game asks one right and three or more wrong answers"}))
        << r.err;
    // The header is on row 4 although just 2 title rows are counted, so the position is the
    // sheet's own row number and not the title count plus one.
    EXPECT_NE(r.err.find(book + ":4: warning: the header is this row, below 2 title rows (from 'Our class quiz')"),
              std::string::npos)
        << r.err;
    // The first sheet holds no questions: one error, and the summary names the sheets.
    run_result first = run(tool() + " check " + book);
    EXPECT_EQ(first.code, 1);
    ASSERT_EQ(lines_of(first.out).size(), 2u) << first.out;
    EXPECT_NE(first.out.find(": error: looks like an Excel workbook, read as a spreadsheet template: the header names "
                             "no question column"),
              std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("of 'Read me', 'Quiz' (--sheet NAME reads another)"), std::string::npos) << first.out;
    // A wrong sheet name is answered with the names that do exist, and the reader does not fall
    // back on another sheet.
    run_result none = run(tool() + " check " + book + " --sheet Answers");
    EXPECT_NE(none.out.find("no sheet 'Answers' in the workbook: its sheets are 'Read me', 'Quiz'"),
              std::string::npos)
        << none.out;
    // A workbook called .txt or .csv is told by its content.
    for (const char* name : {"template.txt", "template.csv"}) {
        // The copies keep the stem template on purpose. The stage is taken from it, so another
        // stem would change the taken questions and break the comparison with the first run.
        run_result renamed = run(tool() + " import " + written(name, slurp(book)) + " --sheet Quiz");
        EXPECT_EQ(taken_here(renamed.out), taken_here(r.out)) << renamed.err;
        EXPECT_NE(renamed.err.find("read as Excel workbook, by its content"), std::string::npos) << renamed.err;
    }
    // A damaged one is one error.
    std::string cut = slurp(book);
    // An .xlsx file is a ZIP archive, whose directory stands at the end. Half the bytes therefore
    // still start like a workbook but have lost the list of what is inside.
    run_result damaged = run(tool() + " check " + written("cut.xlsx", cut.substr(0, cut.size() / 2)));
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(lines_of(damaged.out).size(), 2u) << damaged.out;
}

// The stages show two sources: the Aiken and trivia files name none and get their file name, while
// the QTI file brings its own, such as Gases.
TEST(authors_files, lax_aiken_qti_and_trivia_text) {
    struct {
        const char* file;
        const char* format;
        std::vector<std::string> taken;
        std::vector<std::string> skips;
    } cases[] = {
        {"lax_aiken.txt",
         "Aiken",
         {"lax_aiken: Which river flows through Cairo? = The Nile",
          "lax_aiken: Which is the longest river in Europe? = The Volga",
          "lax_aiken: Which sea has no coast? = The Sargasso Sea"},
         {"22: no ANSWER line after its choices"}},
        {"qti.xml",
         nullptr,
         {"Unit 3 check: At what temperature does water boil at sea level? = 100 degrees",
          "Gases: Which of these is a noble gas? = Argon"},
         {"30: a true/false question 'Ice floats': the game asks multiple choice",
          "71: a question of another kind than multiple choice 'Symbol': the game asks multiple choice"}},
        {"trivia.txt",
         "trivia text (#Q and ^)",
         {"trivia: Which planet is known as the Red Planet? = Mars",
          "trivia: Which metal is liquid at room temperature and melts below zero? = Mercury"},
         {"16: a true/false question: the game asks four answers",
          "22: the right answer 'The Pacific' is none of the options"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = formats(c.file);
        run_result r = run(tool() + " import " + file);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(taken_here(r.out), c.taken) << r.out;
        EXPECT_EQ(skips_of(r.err, file), c.skips) << r.err;
        // A null format means the row makes no claim about the note. It is set for qti.xml, while
        // the two .txt files have to be told by their content.
        if (c.format) {
            EXPECT_NE(r.err.find(std::string("read as ") + c.format + ", by its content"), std::string::npos);
        }
    }
}

TEST(authors_files, labels_are_taken_off_and_markup_is_named) {
    // Answers that carry their labels in order lose them, with one note for the file.
    std::string labelled = written(
        "labelled.json",
        "[{\"question\": \"Which is red?\", \"options\": [\"A. Venus\", \"B. Mars\", \"C. Earth\", \"D. Moon\"], "
        "\"answer\": \"B. Mars\"},\n"
        " {\"question\": \"Which is hot?\", \"options\": [\"(A) Ice\", \"(B) Snow\", \"(C) Fire\", \"(D) Hail\"], "
        "\"answer\": 2},\n"
        " {\"question\": \"Which is a vowel?\", \"options\": [\"b) B\", \"a) A\", \"c) C\", \"d) D\"], "
        "\"answer\": 1}]");
    run_result r = run(tool() + " import " + labelled);
    ASSERT_EQ(r.code, 0) << r.err;
    // The answer "B. Mars" is matched with its label still on, and index 2 finds Fire. The third
    // question keeps "a) A" because its labels run b, a, c, d: out of order, they may be part of
    // the text.
    EXPECT_EQ(taken_here(r.out),
              (std::vector<std::string>{"labelled: Which is red? = Mars", "labelled: Which is hot? = Fire",
                                        "labelled: Which is a vowel? = a) A"}));
    // The right answer is written first and the others follow in their old order. With labels left
    // on, this would read B, A, C, D.
    EXPECT_NE(r.out.find("Which is red?\nMars\nVenus\nEarth\nMoon\n"), std::string::npos) << r.out;
    // The note quotes the labels of the first question but counts both that lost them, although
    // the second writes its own as (A) to (D). The third, left as it was, is not counted.
    EXPECT_NE(r.err.find(labelled + ":1: warning: the answers carry their own labels ('A.' to 'D.'), taken off as the "
                                    "game shows answers in an order of its own: 2 questions"),
              std::string::npos)
        << r.err;
    std::string gift = written("labelled.gift", "Which is red? {\n~a) Venus\n=b) Mars\n~c) Earth\n~d) Moon\n}\n");
    run_result g = run(tool() + " import " + gift);
    // The whole output is compared, so a label left on any answer or a remark that strayed into
    // the pack would fail here.
    EXPECT_EQ(g.out, "# Iguanodon\n\nWhich is red?\nMars\nVenus\nEarth\nMoon\n") << g.err;
    EXPECT_NE(g.err.find("labels ('a)' to 'd)')"), std::string::npos) << g.err;
    // Labels that are no labels stay: "1.5" and answers out of order.
    std::string numbers = written("numbers.aiken", "How long?\nA. 1.5 m\nB. 2. m\nC. 3 m\nD. 4 m\nANSWER: A\n");
    // The letters belong to Aiken and go; what follows them is the text. "2. m" alone could pass
    // for a numbered answer, but its neighbours "1.5 m" and "3 m" carry no such label, so all four
    // stay whole.
    EXPECT_NE(run(tool() + " import " + numbers).out.find("1.5 m\n2. m\n"), std::string::npos);

    // LaTeX and HTML left in a text are named where they are.
    std::string markup = written("markup.aiken",
                                 "What is \\( \\text{C}_6\\text{H}_6 \\)?\nA. <b>Benzene</b>\nB. Water\n"
                                 "C. Salt &amp; pepper\nD. x^{2}\nANSWER: A\n");
    run_result m = run(tool() + " check " + markup);
    // Markup gives warnings but the question is still taken, so the check passes.
    EXPECT_EQ(m.code, 0) << m.out;
    for (const char* said : {":1: warning: the question has LaTeX '\\( \\text{C}_6\\text{H}_6 \\)' in it",
                             ":2: warning: the correct answer has HTML '<b>' in it",
                             ":4: warning: the second wrong answer has HTML '&amp;' in it",
                             ":5: warning: the third wrong answer has LaTeX 'x^{2}' in it"})
        EXPECT_NE(m.out.find(markup + said), std::string::npos) << said << "\n" << m.out;
    // Prose with a '<' or a '$' is no markup.
    std::string prose = written("prose.aiken", "Is 3 < 4 and 5 > 2, for $5?\nA. Yes\nB. No\nC. Both\nD. Neither\nANSWER: A\n");
    // The prose is chosen to come close: its '<' and '>' enclose text as a tag would, and its '$'
    // has no partner to close a formula. The search is for the wording of a warning because the
    // check prints a summary in any case.
    EXPECT_EQ(run(tool() + " check " + prose).out.find("in it, which"), std::string::npos);
}

TEST(authors_files, a_long_text_is_named_by_what_it_is_and_how_it_starts) {
    // The opening words are 15 characters with the final space, so 15 + 300 gives the 315 expected
    // below. Rewording them changes that number.
    std::string q = "Which of these " + std::string(300, 'x');
    std::string file = written("long.aiken", "Short?\nA. " + std::string(260, 'y') + "\nB. b\nC. c\nD. d\nANSWER: B\n\n" +
                                                 q + "\nA. a\nB. b\nC. c\nD. d\nANSWER: A\n");
    run_result r = run(tool() + " check " + file);
    EXPECT_NE(r.out.find(":2: warning: question skipped: wrong answer of 260 characters ('yyyy"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(":8: warning: question skipped: question text of 315 characters ('Which of these xxx"),
              std::string::npos)
        << r.out;
}

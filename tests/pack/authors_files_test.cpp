// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack on the other files authors have: Moodle XML, quiz JSON in
// its common shapes, Markdown lists, and files that are no pack at all. Each
// case says which questions are taken and which are skipped, and why.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "pack/pack_tool.h"

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(authors_files, moodle_xml_with_categories_cdata_html_and_other_types) {
    std::string file = formats("moodle.xml");
    run_result r = run(tool() + " import " + file);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(questions_of(r.out),
              (std::vector<std::string>{"Sky and Space: Which planet is known as the Red Planet? = Mars",
                                        "Sky and Space: How many moons does Mars have? = Two",
                                        "Earth & Sea: Which is the largest ocean on Earth? = Pacific"}));
    // Five choices play with three of the wrong ones.
    EXPECT_NE(r.err.find(file + ":33: warning: 4 wrong answers: took three, left out 'Twelve'"), std::string::npos)
        << r.err;
    EXPECT_EQ(skips_of(r.err, file),
              (std::vector<std::string>{
                  "25: a true/false question 'Sun is a star': the game asks multiple choice",
                  "44: answers worth part of the marks (50%, 50%) 'Deepest': the game has one right answer",
                  "53: a short-answer question 'Salt': the game asks multiple choice",
              }))
        << r.err;
    // Told by its content under another name too.
    run_result txt = run(tool() + " import " + written("export.txt", slurp(file)));
    EXPECT_EQ(txt.out, r.out);
    EXPECT_NE(txt.err.find("read as Moodle XML, by its content"), std::string::npos) << txt.err;
    // Broken XML is one error at its line.
    run_result broken = run(tool() + " check " + written("broken.xml", "<quiz>\n<question type=\"multichoice\">\n</quiz>\n"));
    EXPECT_EQ(broken.code, 1);
    EXPECT_NE(broken.out.find("broken.xml:4:"), std::string::npos) << broken.out;
    EXPECT_NE(broken.out.find("not well-formed XML"), std::string::npos) << broken.out;
}

TEST(authors_files, quiz_json_in_the_shapes_it_comes_in) {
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
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        run_result r = run(tool() + " import " + written("quiz.json", c.json));
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> taken = questions_of(r.out);
        for (std::string& t : taken)
            if (t.find("_quiz: ") != std::string::npos) t = t.substr(t.find("_quiz: ") + 1);
        EXPECT_EQ(taken, c.taken) << r.out;
        EXPECT_NE(r.err.find(std::string("read as quiz JSON ")), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.shape), std::string::npos) << r.err;
    }
    // Questions it cannot play are skipped, saying why.
    std::string mixed = written("mixed.json",
                                "[{\"question\": \"Two?\", \"options\": [\"a\", \"b\"], \"answer\": 0},\n"
                                " {\"question\": \"Which?\", \"options\": " + options + ", \"answer\": \"Pluto\"},\n"
                                " {\"question\": \"None?\", \"options\": " + options + "}]");
    run_result m = run(tool() + " check " + mixed);
    EXPECT_EQ(skips_of(m.out, mixed),
              (std::vector<std::string>{"1:15: 2 choices, 1 right: the game asks one right and three or more wrong answers",
                                        "2:82: the answer 'Pluto' names none of the 4 options",
                                        "3:2: no right answer: \"answer\" (or \"correct\", \"correctAnswer\") or a "
                                        "\"correct\" flag on the options names it"}))
        << m.out;
    // A layout it does not know is one error that names the keys it found.
    run_result other = run(tool() + " check " + written("other.json", "{\"deck\": [{\"front\": \"Q\", \"back\": \"A\"}]}"));
    EXPECT_EQ(other.code, 1);
    EXPECT_EQ(lines_of(other.out).size(), 2u) << other.out;
    EXPECT_NE(other.out.find("the objects have the keys 'deck', 'front', 'back'"), std::string::npos) << other.out;
}

TEST(authors_files, markdown_task_lists_and_lettered_choices) {
    std::string tasks = formats("task_list.md");
    run_result t = run(tool() + " import " + tasks);
    ASSERT_EQ(t.code, 0) << t.err;
    // Headings that ask nothing name the stages; "Question 2" only numbers its question.
    EXPECT_EQ(questions_of(t.out),
              (std::vector<std::string>{"Space: Which planet is known as the Red Planet? = Mars",
                                        "Chemistry: Which gas do plants take in? = Carbon dioxide"}));
    EXPECT_EQ(skips_of(t.err, tasks),
              (std::vector<std::string>{"14: 3 choices, 1 right: the game asks one right and three or more wrong answers"}));

    std::string lettered = formats("lettered.md");
    run_result l = run(tool() + " import " + lettered);
    ASSERT_EQ(l.code, 0) << l.err;
    EXPECT_EQ(questions_of(l.out),
              (std::vector<std::string>{"Capitals: What is the capital of Italy? = Rome",
                                        "Capitals: What is the capital of Spain? = Madrid",
                                        "Capitals: What is the capital of Peru? = Lima"}));
    EXPECT_EQ(skips_of(l.err, lettered), (std::vector<std::string>{"32: no answer line after its choices"}));
    // Both are told from our own source, which has headings too, when named .txt.
    for (const std::string& file : {tasks, lettered}) {
        run_result txt = run(tool() + " check " + written("notes.txt", slurp(file)));
        EXPECT_NE(txt.err.find("read as Markdown, by its content"), std::string::npos) << txt.err;
    }
}

TEST(authors_files, a_file_that_is_no_pack_is_one_error_naming_what_it_is) {
    struct {
        const char* name;
        std::string bytes;
        const char* looks;
    } cases[] = {
        {"page.txt", "<!DOCTYPE html>\n<html><body><p>Quiz</p>{=a ~b}\n</body></html>\n", "HTML"},
        {"quiz.gift", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n", "a PDF document"},
        {"quiz.csv", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
         "an Excel 97-2003 workbook (.xls)"},
        {"quiz.txt", std::string("PK\x03\x04\x14\0\0\0word/document.xml", 26), "a Word or PowerPoint document"},
        {"quiz.aiken", std::string("PK\x03\x04\x14\0\0\0notes.bin", 17), "a ZIP archive"},
        {"quiz.json", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0", 12) + std::string(200, '\x01'), "binary data"},
        {"data.xml", "<?xml version=\"1.0\"?>\n<catalog><book/></catalog>\n", "XML of another kind"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = written(c.name, c.bytes);
        run_result r = run(tool() + " check " + file);
        EXPECT_EQ(r.code, 1);
        std::vector<std::string> lines = lines_of(r.out);
        ASSERT_EQ(lines.size(), 2u) << r.out << r.err;
        EXPECT_EQ(lines[0].find(file + ": error: looks like " + c.looks), 0u) << lines[0];
        EXPECT_NE(lines[0].find(", which is not a question pack: "), std::string::npos) << lines[0];
        EXPECT_EQ(r.err.find("read as"), std::string::npos) << r.err;
    }
}

TEST(authors_files, no_file_gives_more_than_a_screenful_of_one_kind) {
    std::string many;
    for (int i = 0; i < 45; ++i) many += "Question " + std::to_string(i) + "?\nA. One\nB. Two\nANSWER: A\n\n";
    many += "Which is last?\nA. This\nB. That\nC. Other\nD. None\nANSWER: A\n";
    std::string file = written("many.aiken", many);
    run_result r = run(tool() + " check " + file);
    EXPECT_EQ(r.code, 0) << r.out;
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 22u) << r.out;
    EXPECT_EQ(lines[20], file + ":101: warning: 25 more warnings of this kind from here on, not shown: question "
                                "skipped: 2 choices, 1 right: the game asks one right and three or more wrong answers");
    // The summary counts them all.
    EXPECT_NE(lines[21].find("1 questions: 0 errors, 45 warnings; 45 skipped: 45 not four answers"),
              std::string::npos)
        << lines[21];
}

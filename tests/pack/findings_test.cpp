// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Where check's findings are in the author's file, and all of them listed.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <sstream>
#include <string>
#include <vector>

#include "pack/pack_tool.h"

namespace {

// Two questions a third tells (the Walkman's maker), one that tells itself
// (the capital of Mexico).
struct question {
    const char* q;
    std::vector<const char*> answers;  // the right one first
};
const std::vector<question> questions = {
    {"Which company made the first Walkman?", {"Sony", "Panasonic", "Philips", "Toshiba"}},
    {"What is the capital of Mexico?", {"Mexico City", "Guadalajara", "Monterrey", "Puebla"}},
    {"In which year did Sony sell the first Walkman?", {"1979", "1969", "1989", "1999"}},
};

std::string one_line_json() {
    std::string out = "{\"questions\":[";
    for (const question& q : questions) {
        out += std::string(&q == &questions.front() ? "" : ",") + "{\"question\":\"" + q.q + "\",\"options\":[";
        for (const char* a : q.answers) out += std::string(a == q.answers.front() ? "" : ",") + "\"" + a + "\"";
        out += "],\"answer\":\"" + std::string(q.answers.front()) + "\"}";
    }
    return out + "]}";
}

std::string moodle_xml() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (const question& q : questions) {
        out += "<question type=\"multichoice\"><questiontext><text>" + std::string(q.q) + "</text></questiontext>\n";
        for (const char* a : q.answers)
            out += std::string("<answer fraction=\"") + (a == q.answers.front() ? "100" : "0") + "\"><text>" + a +
                   "</text></answer>\n";
        out += "</question>\n";
    }
    return out + "</quiz>\n";
}

bool write_workbook(const std::string& path) {
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Quiz");
    const char* head[] = {"Question", "Correct answer", "Wrong answer 1", "Wrong answer 2", "Wrong answer 3"};
    for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(ws, 0, c, head[c], nullptr);
    for (lxw_row_t r = 0; r < questions.size(); ++r) {
        worksheet_write_string(ws, r + 1, 0, questions[r].q, nullptr);
        for (lxw_col_t c = 0; c < 4; ++c) worksheet_write_string(ws, r + 1, c + 1, questions[r].answers[c], nullptr);
    }
    return workbook_close(wb) == LXW_NO_ERROR;
}

}  // namespace

// In a file of one line, a line number finds nothing: the record and the
// question's first words do. A cross-reference names the other's too, and
// the report holds every finding's record.
TEST(findings, each_names_its_record_and_question) {
    std::string book = temp("quiz.xlsx");
    ASSERT_TRUE(write_workbook(book));
    struct form {
        std::string file;
        std::string mexico, sony;  // where the two findings are told
        std::string walkman;       // the question the second names
        std::string record;        // the first's, in the report
    };
    const std::vector<form> forms = {
        {written("one.json", one_line_json()), ":1:191: warning: questions[1] \"What is the capital of Mexico?\": ",
         ":1:277: warning: questions[2] \"In which year did Sony sell the first...\": ", "questions[0]", "questions[1]"},
        // A row and an element of their own lines are found by them.
        {book, ":3:2: warning: ", ":4:1: warning: ", "row 2", "row 3"},
        {written("quiz.xml", moodle_xml()), ":10: warning: ", ":15: warning: ", "the 1st <question>",
         "the 2nd <question>"},
    };
    for (const form& f : forms) {
        SCOPED_TRACE(f.file);
        std::string report = temp("report.jsonl");
        run_result r = run(tool() + " check --report " + report + " " + f.file);
        EXPECT_NE(slurp(report).find("\"record\":\"" + f.record + "\",\"kind\":\"answer-in-question\""),
                  std::string::npos)
            << slurp(report);
        EXPECT_NE(r.out.find(f.file + f.mexico + "the right answer alone has the question's word 'mexico'"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(f.file + f.sony + "the question names 'Sony' and tells what " + f.walkman +
                             " (\"Which company made the first Walkman?\") asks"),
                  std::string::npos)
            << r.out;
    }
}

// A question left out of an imported pack is found the same way.
TEST(findings, a_skipped_question_names_its_record) {
    std::string file = written("skip.json", "{\"questions\":[{\"question\":\"Which is twice?\",\"options\":[\"Same\","
                                            "\"Same\",\"Other\",\"More\"],\"answer\":\"Same\"}" +
                                                std::string(300, ' ') + "]}");
    run_result r = run(tool() + " check " + file);
    EXPECT_NE(r.out.find(file + ":1:63: warning: questions[0] \"Which is twice?\": question skipped: the first wrong "
                                "answer repeats the correct answer"),
              std::string::npos)
        << r.out;
}

// --all lifts the cap of a kind; --report writes every finding, whatever is told.
TEST(findings, all_listed_and_reported) {
    std::string many;
    for (int i = 0; i < 30; ++i) {
        std::string land = "Vel" + std::string(1, static_cast<char>('a' + i % 26)) + static_cast<char>('a' + i / 26);
        many += "What is the capital of " + land + "?\nA. " + land + " City\nB. Port\nC. Bay\nD. Cape\nANSWER: A\n\n";
    }
    std::string file = written("many.aiken", many);
    run_result capped = run(tool() + " check " + file);
    EXPECT_EQ(lines_of(capped.out).size(), 22u) << capped.out;
    EXPECT_NE(capped.out.find("10 more warnings of this kind from here on, not shown (--all shows them)"),
              std::string::npos)
        << capped.out;
    EXPECT_NE(capped.out.find("0 errors, 30 warnings (30 answer-in-question)"), std::string::npos) << capped.out;

    run_result all = run(tool() + " check --all " + file);
    EXPECT_EQ(lines_of(all.out).size(), 31u) << all.out;

    std::string report = temp("findings.jsonl");
    run_result quiet = run(tool() + " check -q --report " + report + " " + file);
    EXPECT_EQ(quiet.code, 0) << quiet.out;
    std::vector<std::string> lines = lines_of(slurp(report));
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[1], "{\"file\":\"" + file +
                            "\",\"line\":9,\"column\":0,\"record\":\"\",\"kind\":\"answer-in-question\","
                            "\"severity\":\"warning\",\"message\":\"the right answer alone has the question's word "
                            "'velba': it gives itself away\",\"question\":\"What is the capital of Velba?\"}");
    // A report that cannot be written is said, and fails the run.
    run_result unwritable = run(tool() + " check --report " + temp("no/such/dir.jsonl") + " " + file);
    EXPECT_NE(unwritable.code, 0);
    EXPECT_NE(unwritable.out.find("cannot write the report"), std::string::npos) << unwritable.out;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Workbooks made with libxlsxwriter for the pack tool's tests.
#pragma once
#include <xlsxwriter.h>

#include <string>
#include <vector>

// A workbook as a quiz service's template: a sheet of notes first, then the
// quiz with title rows above its header; numbers as numbers.
inline bool write_template(const std::string& path) {
    // Nothing reaches the disk until workbook_close at the end, which writes the file and frees
    // the workbook together with its sheets.
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* notes = workbook_add_worksheet(wb, "Read me");
    worksheet_write_string(notes, 0, 0, "Write your questions on the next sheet", nullptr);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Quiz");
    worksheet_write_string(ws, 0, 0, "Our class quiz", nullptr);
    worksheet_write_string(ws, 1, 0, "One question a row, up to four answers", nullptr);
    const char* head[] = {"",
                          "Question - max 95 characters",
                          "Answer 1 - max 60 characters",
                          "Answer 2 - max 60 characters",
                          "Answer 3 (Optional)",
                          "Answer 4 (Optional)",
                          "Time limit (sec)",
                          "Correct answer(s)"};
    // Rows count from zero, so this header is the sheet's fourth row, with row 2 left blank under
    // the titles.
    for (lxw_col_t c = 0; c < 8; ++c) worksheet_write_string(ws, 3, c, head[c], nullptr);
    // The question number is r - 3, so row 4 holds question 1. Answers start at column 2 and there
    // is room for four: a fifth would land in column 6, which the time limit then takes. Fewer
    // leave blank cells and shift nothing.
    auto row = [&](lxw_row_t r, const char* q, std::vector<const char*> answers, const char* right) {
        worksheet_write_number(ws, r, 0, r - 3, nullptr);
        worksheet_write_string(ws, r, 1, q, nullptr);
        for (lxw_col_t c = 0; c < answers.size(); ++c) worksheet_write_string(ws, r, 2 + c, answers[c], nullptr);
        worksheet_write_number(ws, r, 6, 20, nullptr);
        worksheet_write_string(ws, r, 7, right, nullptr);
    };
    row(4, "Which planet is red?", {"Venus", "Mars", "Earth", "Moon"}, "2");
    row(5, "Which are gases?", {"Neon", "Argon", "Iron", "Salt"}, "1,2");
    row(6, "Yes or no?", {"Yes", "No"}, "1");
    // Row 7 bypasses row(), which would store the years as strings. The correct answer is a number
    // too: 2, counted from one, is 1945.
    worksheet_write_string(ws, 7, 1, "When did the Second World War end?", nullptr);
    const double years[] = {1918, 1945, 1939, 1914};
    for (lxw_col_t c = 0; c < 4; ++c) worksheet_write_number(ws, 7, 2 + c, years[c], nullptr);
    worksheet_write_number(ws, 7, 7, 2, nullptr);
    return workbook_close(wb) == LXW_NO_ERROR;
}


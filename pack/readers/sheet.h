// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Questions from the rows of a sheet, as a CSV file or a workbook gives
// them. A header row names the columns, in any order and case, with what
// quiz templates add to a name aside ("Question - max 120 characters",
// "Answer 3 (Optional)", "Correct answer(s)"); title rows above it are passed
// over. Either question, correct and wrong answers (wrong1 ..., incorrect
// answer 1 ...), or question, options (a to f, option 1, answer 1 ...) and
// the answer: a letter, a number from 1, the text of an option, or several
// of them; perhaps a stage (category, level, difficulty, topic) and a
// question type.
#pragma once
#include <string>
#include <vector>

#include "pack/model.h"
#include "pack/readers/import.h"

// A field of a row, as a CSV file or a workbook's cell gives it.
struct csv_field {
    std::string text;
    int line = 0, column = 0;  // where the field starts
};

// The header is looked for among this many rows that are not blank, the first included.
constexpr std::size_t header_search_rows = 30;

// Without a stage column the pack is one stage called `name`.
// A header these names do not make, or `options.map`, has its columns' roles
// inferred from their cells (infer.h): "pregunta,opcion1..opcion4,correcta";
// `shape` then says what was inferred.
pack import_rows(const std::vector<std::vector<csv_field>>& rows, const std::string& name,
                 std::vector<problem>& problems, const import_options* options = nullptr,
                 std::string* shape = nullptr);

// Whether a row names the columns of a pack of questions.
bool is_header_row(const std::vector<csv_field>& row);

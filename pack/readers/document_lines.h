// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What the document readers (Word, OpenDocument, PDF) share: a line built
// from runs of text and their marks, tables made lines, and the lines read
// as labelled text, with one error for a document that shows no right answers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"
#include "pack/readers/import.h"
#include "pack/readers/labelled_text.h"

// A line as its runs come: the marks every run with text carries, a tick or
// check-box symbol anywhere on it (taken out of the text).
struct document_line {
    int number = 0;
    std::string text, label;
    unsigned all_marks = ~0u;
    bool any_text = false, ticked = false;
    bool starts_item = false;  // labelled, at a list's first level

    void add(std::string_view run, unsigned marks);
    // A symbol font's character ("F0FC", Wingdings' tick).
    void add_symbol(const std::string& code);
    bool empty() const;
    marked_line marked() const;
    // Added to `lines` unless empty.
    void to(std::vector<marked_line>& lines) const;
};

// A table as lines: a row of a question and its choices (and perhaps a column
// naming the right one, by its header) gives a question and labelled choices;
// smaller rows give their cells in order, labelled when none carries a label.
struct document_table {
    std::vector<std::vector<std::vector<document_line>>> rows;  // rows of cells of lines

    void new_row() { rows.emplace_back(); }
    void new_cell() {
        if (rows.empty()) new_row();
        rows.back().emplace_back();
    }
    void add_to_cell(document_line line) {
        if (rows.empty() || rows.back().empty()) new_cell();
        if (!line.empty()) rows.back().back().push_back(std::move(line));
    }
    void to_lines(std::vector<marked_line>& out) const;
};

// Whether the text starts with a label of its own ("a)", "B.", "(c)", "1.").
bool carries_label(std::string_view text);

// The lines read as labelled text; `kind` names the document ("a Word document").
void read_document_lines(const std::vector<marked_line>& lines, std::string_view kind, const import_options& options,
                         pack& out, std::vector<problem>& problems, std::string& shape);

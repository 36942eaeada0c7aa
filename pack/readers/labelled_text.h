// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Questions written as lines in any language: a question line, then its
// choices labelled in order ("a)", "B.", "C:", "(D)", "1.", "[ ]"), and the
// right one told by an answer line ("Respuesta: b"), a mark on its line
// ("*", "+", "(correct)", bold, a ticked box) or a key at the end ("1-C").
// What marks a question, a choice and an answer is inferred from the file:
// the label style that repeats in order, the word before a colon in the
// same place after every question's choices.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"
#include "pack/readers/import.h"

// How a run of text is set apart in a document.
enum text_mark : unsigned {
    mark_bold = 1, mark_italic = 2, mark_underline = 4, mark_highlight = 8, mark_colour = 16,
    mark_tick = 32,  // a tick or check-box symbol on the line
};

// One line as a document shows it: its text and place, the list label the
// document gives it ("1.", "a)" from a list definition, which the text does
// not carry; empty when the text carries its own), and the marks its whole
// text carries.
struct marked_line {
    source_line where;
    std::string label;
    unsigned marks = 0;
};

// Questions from lines: a question line, 3 to 6 labelled choices, the right
// one told by an answer line, a mark on the choice, or an answer key at the end.
// `kind` names the document for the summary ("a Word document").
void read_labelled_lines(const std::vector<marked_line>& lines, std::string_view kind,
                         const import_options& options, pack& out, std::vector<problem>& problems,
                         std::string& shape);

// The lines of a text file, with the emphasis of Markdown a whole line
// carries ("**b) Paris**") as its marks.
std::vector<marked_line> text_lines(std::string_view bytes);

// How many questions the lines give whose right answer is told, and how many
// runs of labelled choices they hold: a reader that sees the same file can
// weigh its reading against this one.
struct labelled_count {
    int read = 0, runs = 0;
};
labelled_count count_labelled(const std::vector<marked_line>& lines);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The scrambling of the question file's lines.
#pragma once
#include <string>

#include "quiz/text_stream.h"

// The alphabet: 71 distinct printable characters in the program's own order.
extern const char* k;

extern char t[max_line + 1];  // the line last read, still scrambled

// Descrambles `text` in place; characters outside the alphabet pass through.
void open_text(char* text = t);
// The inverse of open_text: how a question file is made.
void close_text(char* text = t);

// Every line of a whole question file descrambled, or scrambled, in place:
// a line is what lies between line feeds, less the carriage return that ends
// it; the line ends stay as they are, so close_lines gives back the bytes
// open_lines was given. False, the file unchanged, when a line holds a NUL.
bool open_lines(std::string& file);
bool close_lines(std::string& file);

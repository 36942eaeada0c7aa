// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Question packs as CSV (RFC 4180) as quiz sheets write them: a header row
// naming the columns, in any order and in any case, then a row a question.
// Either question, correct, wrong1, wrong2, wrong3, or question, four
// options (a to d, option_a, answer1 ...) and the answer (a letter, a number
// from 1 or the text of an option); perhaps a stage, category, level or
// difficulty. Fields are separated by ',', ';' or a tab, told from the header.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"
#include "pack/readers/sheet.h"

// The records of a CSV text: fields separated by commas, records by CR LF or
// LF; a field in double quotes may hold commas, line breaks and doubled
// quotes. A leading UTF-8 byte order mark is dropped. Errors (a quote not
// closed, text after a closing quote) go to `problems`.
std::vector<std::vector<csv_field>> read_csv(std::string_view bytes, std::vector<problem>& problems,
                                             char separator = ',');

// The separator the header row uses most: ',', ';' or a tab.
char sniff_separator(std::string_view bytes);

// Without a stage column the pack is one stage called `name`.
pack import_csv(std::string_view bytes, const std::string& name, std::vector<problem>& problems);

// CR LF line ends; fields quoted where they must be.
std::string export_csv(const pack& p);

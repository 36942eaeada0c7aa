// Question packs as CSV (RFC 4180): a header row naming the columns stage,
// question, correct, wrong1, wrong2 and wrong3, in any order, then a row a
// question.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "tools/pack/source.h"

struct csv_field {
    std::string text;
    int line = 0;  // where the field starts
};

// The records of a CSV text: fields separated by commas, records by CR LF or
// LF; a field in double quotes may hold commas, line breaks and doubled
// quotes. A leading UTF-8 byte order mark is dropped. Errors (a quote not
// closed, text after a closing quote) go to `problems`.
std::vector<std::vector<csv_field>> read_csv(std::string_view bytes, std::vector<problem>& problems);

pack import_csv(std::string_view bytes, std::vector<problem>& problems);

// CR LF line ends; fields quoted where they must be.
std::string export_csv(const pack& p);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A text no reader claims: one error that says what it looks like and what
// is read, rather than our own format's complaint about every line of it.
#include <algorithm>
#include <cctype>

#include "pack/readers/formats.h"
#include "pack/readers/labelled_text.h"

namespace {

// Answers a text that no other reader takes with one error that guesses at its kind.
// looks_like_text scores 1 for a text with a byte that isn't white space and 0 otherwise.
// read_unknown hands the bytes to looks, which counts line shapes in one pass and then tests the
// counts in a fixed order, so the first kind that fits is named. The pack itself is left as it
// came.
bool starts(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// "key: value" or "- key: value", as YAML maps are written.
bool yaml_pair(std::string_view l) {
    // The list marker goes first, so "- name: x" is judged as "name: x".
    if (starts(l, "- ")) l = trimmed(l.substr(2));
    std::size_t colon = l.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 40) return false;
    if (colon + 1 < l.size() && l[colon + 1] != ' ') return false;
    // A space in the key refuses the pair, which keeps prose such as "The answer is: four" out.
    // Bytes from 0x80 up let keys in UTF-8 through.
    return std::all_of(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '"' || c == '\'' ||
               static_cast<unsigned char>(c) >= 0x80;
    });
}

// What the text most looks like, as an author would name it.
std::string looks(std::string_view bytes) {
    std::vector<std::string_view> lines = split_lines(bytes.substr(0, 1 << 16));
    int text = 0, yaml = 0, latex = 0, markdown = 0, commas = 0, semicolons = 0, tabs = 0, long_lines = 0;
    int paragraphs = 0, five = 0, in_paragraph = 0;
    std::string_view first;
    for (std::string_view raw : lines) {
        std::string_view l = trimmed(raw);
        if (l.empty()) {
            if (in_paragraph) ++paragraphs;
            five += in_paragraph == 5;
            in_paragraph = 0;
            continue;
        }
        ++in_paragraph;
        ++text;
        if (first.empty()) first = l;
        // The counts overlap: "- a: b" adds to both yaml and markdown, so the order of the tests
        // below decides between them.
        yaml += yaml_pair(l) || l == "---" || l == "-";
        latex += starts(l, "\\") || l.find("\\begin{") != std::string_view::npos;
        markdown += starts(l, "#") || starts(l, "- ") || starts(l, "* ") || starts(l, "**") || starts(l, "> ");
        commas += std::count(l.begin(), l.end(), ',') >= 2;
        semicolons += std::count(l.begin(), l.end(), ';') >= 2;
        tabs += std::count(l.begin(), l.end(), '\t') >= 2;
        long_lines += l.size() > 120;
    }
    // The last paragraph may have no blank line after it, so it is closed here.
    if (in_paragraph) ++paragraphs;
    five += in_paragraph == 5;
    if (text == 0) return "an empty text";
    // front() needs a line with text, which the test for an empty text before it ensures.
    if (first.front() == '{' || first.front() == '[') return "JSON-like text, but not JSON";
    if (latex * 5 >= text) return "LaTeX";
    if (first == "---" || yaml * 2 >= text) return "YAML";
    labelled_count c = count_labelled(text_lines(bytes.substr(0, 1 << 16)));
    if (c.runs > 0)
        return "labelled choices (" + std::to_string(c.runs) + (c.runs == 1 ? " question" : " questions") +
               " with 'a)', 'b)' ...) but no right answer told";
    // Half the paragraphs must have exactly five lines: 2 of 3 is enough (4 >= 3), 1 of 3 is not.
    if (five * 2 >= paragraphs && five > 0)
        return "our source format without a stage title first (a line '# ' and the stage's name)";
    // Nine lines in ten must hold two or more of the same separator. One line alone is never
    // called CSV, since a sentence may have two commas.
    for (int n : {commas, semicolons, tabs})
        if (n * 10 >= text * 9 && text >= 2) return "CSV without a header row that names the question and answers";
    if (markdown * 5 >= text) return "Markdown";
    if (long_lines * 2 >= text) return "prose";
    return "a plain list of lines";
}

void read_unknown(std::string_view bytes, const import_options&, pack&, std::vector<problem>& problems,
                  std::string&) {
    problems.push_back(
        {0, false,
         "looks like " + looks(bytes) +
             ", which is no question pack read: read are our source format ('# Stage' then five-line questions), "
             "labelled text (a question, its choices 'a)' to 'd)', and 'Answer: b' or the right one marked), GIFT, "
             "Aiken, Markdown task lists, LaTeX exams, CSV with a header row, Excel workbooks, quiz JSON, "
             "Moodle XML and QTI (--from names one)"});
}

// Any text at all, as the last resort: a reader that claims it wins.
int looks_like_text(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); })
               ? 1
               : 0;
}

}  // namespace

extern const format_info unknown_text_kind{"", "a text of no shape that is read", {}, looks_like_text, read_unknown};

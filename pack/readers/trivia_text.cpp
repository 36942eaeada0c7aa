// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Trivia sets in plain text, as open trivia collections keep them:
//   #Q Which planet is known as the Red Planet?
//   ^ Mars
//   A Venus
//   B Mars
//   C Jupiter
//   D Mercury
// blank lines between questions; '^' gives the right answer's text. A file
// is one stage, named after it (the collections keep a file a category).
#include <algorithm>
#include <cctype>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"

namespace {

std::string lower(std::string_view s) {
    std::string out(trimmed(s));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "A text": the option's letter, or 0.
char option_letter(std::string_view l) {
    if (l.size() < 3 || l[0] < 'A' || l[0] > 'Z' || (l[1] != ' ' && l[1] != '\t')) return 0;
    return l[0];
}

struct pending {
    imported_text q, right;
    std::vector<imported_text> options;
    bool open = false;
};

void finish(pending& p, choice_builder& b, std::vector<problem>& problems) {
    if (!p.open) return;
    p.open = false;
    if (p.right.line == 0) {
        problems.push_back(skipped(p.q.line, 0, reason::damaged, "no '^' line with the right answer"));
        return;
    }
    std::vector<std::string> texts;
    for (const imported_text& o : p.options) texts.push_back(lower(o.text));
    if (texts.size() == 2 && ((texts[0] == "true" && texts[1] == "false") || (texts[0] == "yes" && texts[1] == "no"))) {
        problems.push_back(skipped(p.q.line, 0, reason::question_type, "a true/false question: the game asks four answers"));
        return;
    }
    choice_question q;
    q.q = p.q;
    bool found = false;
    for (const imported_text& o : p.options) {
        q.answers.push_back(o);
        q.right.push_back(lower(o.text) == lower(p.right.text));
        found = found || q.right.back();
    }
    if (!found) {
        problems.push_back(skipped(p.right.line, 0, reason::damaged,
                                   "the right answer '" + std::string(trimmed(p.right.text)) + "' is none of the options"));
        return;
    }
    b.add("", {"", p.q.line, 0}, q, problems);
}

void read_trivia_text(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                      std::string&) {
    choice_builder b;
    b.builder.fallback_name = o.name;
    pending p;
    std::vector<std::string_view> lines = split_lines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        std::string_view l = trimmed(lines[i]);
        if (l.substr(0, 2) == "#Q") {
            finish(p, b, problems);
            p = pending{};
            p.open = true;
            p.q = {std::string(trimmed(l.substr(2))), number, 0};
            continue;
        }
        if (!p.open || l.empty()) continue;
        if (l[0] == '^') {
            p.right = {std::string(trimmed(l.substr(1))), number, 0};
        } else if (char letter = option_letter(l)) {
            if (letter != static_cast<char>('A' + p.options.size())) continue;
            p.options.push_back({std::string(trimmed(l.substr(2))), number, 0});
        } else if (p.right.line == 0 && p.options.empty()) {
            // The sets wrap long questions; the line break is no part of the text.
            p.q.text += ' ';
            p.q.text.append(l);
        }
    }
    finish(p, b, problems);
    out = b.take(problems);
}

int looks_like_trivia_text(std::string_view bytes) {
    int questions = 0, rights = 0;
    for (std::string_view raw : split_lines(bytes.substr(0, 65536))) {
        std::string_view l = trimmed(raw);
        questions += l.substr(0, 3) == "#Q ";
        rights += !l.empty() && l[0] == '^';
    }
    return questions > 0 && rights > 0 ? 85 : 0;
}

}  // namespace

extern const format_info trivia_text_format{"trivia", "trivia text (#Q and ^)", {}, looks_like_trivia_text,
                                            read_trivia_text};

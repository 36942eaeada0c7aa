// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/aiken.h"

#include <cctype>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"
#include "pack/readers/import.h"

namespace {

// Turns Aiken text into a pack and back, and tells how likely some bytes are to be Aiken.
// import_aiken goes line by line with one question open at a time: its first line is the text,
// lettered lines add choices, and an answer line hands it to choice_builder or drops it with a
// warning. export_aiken writes the blocks of all stages in one run. aiken_format gathers the
// recogniser, the reader and the writer.
struct choice {
    char letter;
    imported_text text;
};

}  // namespace

pack import_aiken(std::string_view bytes, const std::string& name, std::vector<problem>& problems) {
    choice_builder builder;
    // Aiken names no stage, and the questions below are added with an empty key and stage name, so
    // the pack takes this one.
    builder.builder.fallback_name = name;
    std::vector<std::string_view> lines = split_lines(bytes);
    imported_text question;
    std::vector<choice> choices;
    bool open = false;
    // Reports at the line where the question began and closes it. The old text and choices stay
    // until the next opening line replaces them.
    auto drop = [&](reason r, const std::string& why) {
        problems.push_back(skipped(question.line, 0, r, why));
        open = false;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int number = static_cast<int>(i) + 1;
        std::string_view l = trimmed(lines[i]);
        // Blank lines are skipped everywhere, so they do not end a question.
        if (l.empty()) continue;
        if (!open) {
            // The first line of a question is its text, whatever it looks like.
            question = {std::string(without_number(l)), number, 0};
            choices.clear();
            open = true;
            continue;
        }
        // Tested before the choices; a bare letter such as "B" counts as an answer only once there
        // are choices.
        if (char letter = answer_letter(l, !choices.empty())) {
            bool in_order = !choices.empty();
            for (std::size_t c = 0; in_order && c < choices.size(); ++c)
                in_order = choices[c].letter == static_cast<char>('A' + c);
            std::string letters = choices.empty() ? "" : std::string("A to ") + static_cast<char>('A' + choices.size() - 1);
            if (!in_order) {
                drop(reason::answer_count,
                     std::to_string(choices.size()) + " choices; the game asks four, lettered A to D");
            } else if (letter == '?' || letter >= 'A' + static_cast<int>(choices.size())) {
                drop(reason::damaged, "the ANSWER line names no choice " + letters);
            } else {
                choice_question q;
                q.q = question;
                // The letters differ, so exactly one entry of `right` is true. Whether there are
                // enough wrong answers is for choice_builder::add to judge.
                for (const choice& c : choices) {
                    q.answers.push_back(c.text);
                    q.right.push_back(c.letter == letter);
                }
                builder.add("", {"", question.line, 0}, q, problems);
                open = false;
            }
            continue;
        }
        std::string_view text;
        // A choice has to carry the next letter, beginning with A. "B. text" before any choice is
        // therefore read as more of the question, and "C. text" straight after A starts a new
        // question.
        if (char letter = choice_letter(l, text); letter && !text.empty() &&
                                                  (choices.empty() ? letter == 'A' : letter == choices.back().letter + 1)) {
            choices.push_back({letter, {std::string(text), number, 0}});
            continue;
        }
        if (choices.empty()) {
            // A question on more than one line.
            question.text += '\n';
            question.text.append(l);
            continue;
        }
        // A question that never got its ANSWER line; this line starts the next.
        drop(reason::damaged, "no ANSWER line after its choices");
        // Done after drop, which still needs the old question's line.
        question = {std::string(without_number(l)), number, 0};
        choices.clear();
        open = true;
    }
    // The file ended inside a question; which message it gets depends on whether choices had
    // begun.
    if (open)
        drop(reason::damaged, choices.empty() ? "no choices and no ANSWER line" : "no ANSWER line after its choices");
    return builder.take(problems);
}

std::string export_aiken(const pack& p, std::vector<problem>& notes) {
    if (p.stages.size() > 1)
        notes.push_back({0, true,
                         "Aiken has no stages: the " + std::to_string(p.stages.size()) +
                             " stages are written as one and their names are lost"});
    std::string out;
    std::size_t n = 0;
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) {
            // Counted across stages: the right answers fall on A, B, C, D and then A again.
            std::size_t right = n++ % 4;
            out += b.lines[0].text + "\n";
            for (std::size_t c = 0, w = 2; c < 4; ++c) {
                out += static_cast<char>('A' + c);
                out += ". " + (c == right ? b.lines[1].text : b.lines[w++].text) + "\n";
            }
            out += "ANSWER: ";
            out += static_cast<char>('A' + right);
            out += "\n\n";
        }
    return out;
}

namespace {

// Lettered choices followed by a line that names one of them.
int looks_like_aiken(std::string_view bytes) {
    int answers = 0, choices = 0, braces = 0;
    bool after_choices = false;
    for (std::string_view raw : split_lines(bytes)) {
        std::string_view l = trimmed(raw), text;
        if (l.empty()) continue;
        // Lines with these marks count against Aiken in the result below.
        if (l.find("{=") != std::string_view::npos || l.find("{~") != std::string_view::npos) ++braces;
        // An answer line that names no letter comes back as '?' and is not counted.
        if (char c = answer_letter(l, after_choices); c && c != '?') {
            ++answers;
            after_choices = false;
        } else if (choice_letter(l, text)) {
            ++choices;
            after_choices = true;
        } else {
            after_choices = false;
        }
    }
    // Needs an answer, at least as many choices as answers, and no more brace lines than answers:
    // 2 answers with 8 choices give 70, but 0 if 3 lines have braces.
    return answers > 0 && choices >= answers && answers >= braces ? 70 : 0;
}

// The error string is left unused: questions that cannot be read become warnings in `problems`,
// and the reading goes on.
void read_aiken(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                std::string&) {
    out = import_aiken(bytes, o.name, problems);
}

}  // namespace

// A const object at namespace scope is local to its file by default; extern lets other files refer
// to this one.
extern const format_info aiken_format{"aiken", "Aiken", {".aiken"}, looks_like_aiken, read_aiken, export_aiken};

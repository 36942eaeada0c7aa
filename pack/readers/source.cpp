// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/source.h"

#include "pack/readers/choices.h"

#include "pack/readers/formats.h"

#include <algorithm>

#include "pack/text/game_text.h"
#include "pack/text/lines.h"
#include "platform/font.h"

namespace {

void report(std::vector<problem>& problems, int line, const std::string& text) {
    problems.push_back({line, false, text});
}


// A line as the game can draw it: each character the fonts cannot draw in
// its plain form, as an import gives it, with a warning that says what was
// written. A line with a character of no plain form (or not UTF-8) stays as
// it is, for the check to point at.
void make_drawable(source_line& l, const char* what, std::vector<problem>& problems) {
    std::vector<std::pair<long, int>> changed;  // each character once, and its column
    int column = 0;
    for (std::size_t at = 0; at < l.text.size();) {
        long c = next_code_point(l.text, at);
        ++column;
        if (game_character(c)) continue;
        if (std::none_of(changed.begin(), changed.end(), [&](const auto& seen) { return seen.first == c; }))
            changed.push_back({c, column});
    }
    if (changed.empty()) return;
    std::vector<problem> found;
    std::string plain = game_text(l.text, l.number, 0, what, found);
    if (std::any_of(found.begin(), found.end(), [](const problem& f) { return !f.warning; })) return;
    problems.insert(problems.end(), found.begin(), found.end());
    std::string told;
    for (auto [c, at] : changed) {
        std::string one;
        append_utf8(one, static_cast<char32_t>(c));
        std::string as = c == '\t' ? " " : plain_form(one);
        if (as == one) continue;  // a sign named or a picture left out, told by game_text
        told += (told.empty() ? "" : ", ") + (c == '\t' ? std::string("a tab") : named_character(c)) +
                (as.empty() ? " left out" : as == " " ? " as a space" : " as '" + as + "'");
    }
    if (!told.empty())
        problems.push_back({l.number, true, "the game's fonts cannot draw it: written " + told, changed.front().second});
    l.text = plain;
}

}  // namespace

pack read_source(std::string_view bytes, std::vector<problem>& problems) {
    // Lines as editors leave them: LF or CR LF, the last with or without its
    // line end, blanks and tabs around the text, blank lines anywhere. Each is
    // copied once, into its paragraph.
    std::vector<std::string_view> lines = split_lines(bytes);
    for (std::string_view& l : lines) l = trimmed(l);

    pack p;
    std::size_t i = 0;
    while (i < lines.size()) {
        if (lines[i].empty()) {
            ++i;
            continue;
        }
        std::vector<source_line> para;
        for (; i < lines.size() && !lines[i].empty(); ++i)
            para.push_back({static_cast<int>(i) + 1, std::string(lines[i])});

        std::size_t first = 0;
        if (para[0].text[0] == '#') {
            stage s;
            make_drawable(para[0], "the stage title", problems);
            s.title = para[0];
            if (para[0].text == "#" || para[0].text.compare(0, 2, "# ") == 0) {
                s.name = trimmed(std::string_view(para[0].text).substr(1));
            } else {
                report(problems, para[0].number, "a stage title is '# ' followed by the stage's name");
                s.name = trimmed(std::string_view(para[0].text).substr(1));
            }
            s.title.text = "# " + s.name;
            p.stages.push_back(s);
            first = 1;
            if (para.size() > 1) report(problems, para[1].number, "a blank line must follow the stage title");
        } else if (para.size() == 1) {
            report(problems, para[0].number,
                   "a line on its own: a stage title starts with '# ' ('# " + para[0].text +
                       "'), a question block has five lines");
            // Most likely a title without its '#': the blocks after it are its stage's.
            if (p.stages.empty()) p.stages.push_back({para[0], para[0].text, {}});
            continue;
        }
        if (first == para.size()) continue;
        if (p.stages.empty()) {
            report(problems, para[first].number, "question block before the first stage title");
            p.stages.push_back({});
        }
        block b;
        b.lines.assign(std::make_move_iterator(para.begin() + static_cast<std::ptrdiff_t>(first)),
                       std::make_move_iterator(para.end()));
        static const char* const what[] = {"the question", "the correct answer", "a wrong answer"};
        for (std::size_t n = 0; n < b.lines.size(); ++n) make_drawable(b.lines[n], what[std::min<std::size_t>(n, 2)], problems);
        p.stages.back().blocks.push_back(std::move(b));
    }
    if (p.stages.empty()) report(problems, lines.empty() ? 1 : static_cast<int>(lines.size()), "no stage in the file");
    return p;
}

std::string write_source(const pack& p) {
    std::string out;
    for (const stage& s : p.stages) {
        if (!out.empty()) out += '\n';
        out += "# " + s.name + '\n';
        for (const block& b : s.blocks) {
            out += '\n';
            for (const source_line& l : b.lines) out += l.text + '\n';
        }
    }
    return out;
}

namespace {

void read_ours(std::string_view bytes, const import_options&, pack& out, std::vector<problem>& problems,
               std::string&) {
    out = read_source(bytes, problems);
}

std::string write_ours(const pack& p, std::vector<problem>&) { return write_source(p); }

// A stage title first; another text is named for what it looks like (see unknown_text.cpp).
// Lines that some other text would start a paragraph with: YAML, LaTeX,
// JSON, XML, Markdown lists, labelled choices.
bool foreign(std::string_view l) {
    std::string_view text;
    return std::string_view("-*[{<\\").find(l[0]) != std::string_view::npos || l.back() == ':' ||
           choice_letter(l, text) != 0;
}

// A stage title first, or blocks of five lines with a title missing or
// mistyped: ours, to be told what is wrong.
int looks_like_ours(std::string_view bytes) {
    std::vector<std::string_view> lines = split_lines(bytes.substr(0, 1 << 16));
    lines.emplace_back();
    int blocks = 0, near = 0, others = 0, in = 0, texts = 0, lines_of_text = 0;
    bool title = false, mistyped = false, odd = false;
    for (std::string_view raw : lines) {
        std::string_view l = trimmed(raw);
        if (!l.empty()) {
            if (texts++ == 0) {
                title = l.substr(0, 2) == "# ";
                mistyped = !title && l[0] == '#';
            }
            if (l.substr(0, 2) != "# " && foreign(l)) odd = true;
            if (l.substr(0, 2) != "# ") {
                ++in;
                ++lines_of_text;
            }
            continue;
        }
        if (in == 5 && !odd) ++blocks;
        if (in >= 4 && in <= 6) ++near;
        else if (in > 1) ++others;
        in = 0;
        odd = false;
    }
    if (texts == 0) return 1;  // an empty file, told it holds no stage
    if (title) return near > 0 || lines_of_text == 0 ? 40 : 0;
    if (mistyped) return 2;
    return blocks > 0 && blocks >= others ? 2 : 0;
}

}  // namespace

extern const format_info marvolan_format{.name = "marvolan", .title = "our source format", .extensions = {},
                                         .looks_like = looks_like_ours, .read = read_ours, .write = write_ours,
                                         .ours = true};

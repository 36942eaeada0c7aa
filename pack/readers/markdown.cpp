// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Multiple choice in Markdown, as study repositories write it: a question
// (a heading, or a paragraph under one) followed by a task list ("- [x]
// right", "- [ ] wrong"), or by lettered choices ("A) ...", "- B. ...") and an
// answer line ("Answer: B", "**Answer:** B", "#### Answer: B", or the
// letter inside <details>). Headings that are not questions name the stages.
#include <algorithm>
#include <cctype>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"
#include "pack/readers/labelled_text.h"

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// "#", "##" ...: the heading's level and its text.
int heading_of(std::string_view l, std::string_view& text) {
    std::size_t n = 0;
    while (n < l.size() && l[n] == '#') ++n;
    if (n == 0 || n > 6 || (n < l.size() && !blank(l[n]))) return 0;
    std::string_view t = trimmed(l.substr(n));
    while (!t.empty() && t.back() == '#') t.remove_suffix(1);
    text = trimmed(t);
    return static_cast<int>(n);
}

// A list item's marker taken off: "- ", "* ", "+ ", "1. ", "1) ".
std::string_view without_marker(std::string_view l, bool& had) {
    had = false;
    if (l.size() >= 2 && (l[0] == '-' || l[0] == '*' || l[0] == '+') && blank(l[1])) {
        had = true;
        return trimmed(l.substr(2));
    }
    return l;
}

// Emphasis, inline code and a quote's '>' taken off.
std::string plain(std::string_view l) {
    while (!l.empty() && l.front() == '>') l = trimmed(l.substr(1));
    std::string out;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if ((l[i] == '*' || l[i] == '_') && i + 1 < l.size() && l[i + 1] == l[i]) {
            ++i;
            continue;
        }
        if (l[i] == '`') continue;
        out += l[i];
    }
    return std::string(trimmed(out));
}

// "[x] text" or "[ ] text": 1 checked, 0 not, -1 no box.
int checkbox(std::string_view item, std::string_view& text) {
    if (item.size() < 4 || item[0] != '[' || item[2] != ']' || !blank(item[3])) return -1;
    char c = item[1];
    if (c != ' ' && c != 'x' && c != 'X') return -1;
    text = trimmed(item.substr(4));
    return c == ' ' ? 0 : 1;
}

// A heading that only numbers the question: "Question 3", "Q3", "3.".
bool numbers_only(std::string_view h) {
    std::string_view rest = without_number(h);
    if (rest != h) return false;
    std::string k;
    for (char c : h)
        if (!blank(c) && c != '.' && c != ':' && c != '#') k += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view word : {"question", "q"})
        if (k.compare(0, word.size(), word) == 0) {
            std::string_view n = std::string_view(k).substr(word.size());
            if (!n.empty() && std::all_of(n.begin(), n.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                return true;
        }
    return !k.empty() && std::all_of(k.begin(), k.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

class markdown_reader {
public:
    std::vector<problem>& problems;
    choice_builder builder;

    explicit markdown_reader(std::vector<problem>& p) : problems(p) {}

    void line(std::string_view raw, int number) {
        std::string_view l = trimmed(raw);
        if (l.substr(0, 3) == "```") {
            fenced = !fenced;
            return;
        }
        if (l.empty()) {
            if (!paragraph.text.empty()) paragraph_done = true;
            return;
        }
        std::string p = plain(l);
        if (fenced) return add_text(p, number);
        if (l.find("<summary") != std::string_view::npos) {
            details = true;
            return;
        }
        if (l.find("</details") != std::string_view::npos || l.find("<details") != std::string_view::npos) return;

        std::string_view ht;
        int level = heading_of(l, ht);
        std::string heading_plain = level ? plain(ht) : "";
        // An answer line, perhaps a heading or emphasised, or the letter alone inside <details>.
        std::string_view answer_text = level ? std::string_view(heading_plain) : std::string_view(p);
        if (lettered && !choices.empty()) {
            char letter = answer_letter(answer_text, details);
            std::string_view choice_text;
            bool marker;
            if (!letter && details) letter = choice_letter(without_marker(answer_text, marker), choice_text);
            if (letter) return answer(letter, number);
        }
        if (level) {
            finish_list();
            if (!paragraph.text.empty() && !paragraph_is_heading) paragraph = {};
            settle_heading();
            paragraph = {heading_plain, number, 0};
            paragraph_is_heading = true;
            paragraph_done = true;
            return;
        }
        bool marker;
        std::string_view item = without_marker(p, marker);
        std::string_view text;
        if (marker) {
            if (int box = checkbox(item, text); box >= 0) return add_choice(false, std::string(text), box == 1, number);
        }
        if (char letter = choice_letter(item, text); letter && !text.empty() &&
                                                   letter == static_cast<char>('A' + (lettered ? choices.size() : 0))) {
            if (letter == 'A' || lettered) return add_choice(true, std::string(text), false, number);
        }
        // Text: the list before it is done.
        if (!choices.empty()) {
            if (lettered) drop("no answer line after its choices");
            else finish_list();
        }
        add_text(p, number);
    }

    pack finish() {
        if (!choices.empty()) {
            if (lettered) drop("no answer line after its choices");
            else finish_list();
        }
        return builder.take(problems);
    }

private:
    imported_text paragraph;  // the text a list of choices would ask
    bool paragraph_is_heading = false, paragraph_done = false;
    bool fenced = false, details = false;
    imported_text stage{"", 0, 0};
    std::string stage_key;
    // A heading seen, not yet known to be a question or a stage.
    imported_text heading{"", 0, 0};
    bool lettered = false;
    choice_question q;
    std::vector<imported_text> choices;
    std::vector<bool> right;

    void add_text(const std::string& p, int number) {
        if (paragraph_done || paragraph_is_heading) {
            if (paragraph_is_heading) heading = paragraph;
            paragraph = {"", number, 0};
            paragraph_is_heading = false;
            paragraph_done = false;
        }
        if (!paragraph.text.empty()) paragraph.text += ' ';
        paragraph.text += p;
    }

    // The heading before this one named no question: it names the stage.
    void settle_heading() {
        if (paragraph_is_heading) heading = paragraph;
        if (!heading.text.empty() && !numbers_only(heading.text)) {
            stage = heading;
            stage_key = heading.text;
        }
        heading = {"", 0, 0};
    }

    void add_choice(bool letters, std::string text, bool is_right, int number) {
        if (choices.empty()) {
            lettered = letters;
            if (paragraph.text.empty()) {
                problems.push_back(skipped(number, 0, reason::damaged, "choices with no question before them"));
                lettered = false;
                return;
            }
            q = {};
            q.q = paragraph;
            q.q.text = std::string(without_number(q.q.text));
            if (!paragraph_is_heading) settle_heading();
            paragraph = {};
            paragraph_is_heading = false;
            paragraph_done = false;
        }
        choices.push_back({std::move(text), number, 0});
        right.push_back(is_right);
    }

    void answer(char letter, int number) {
        if (letter == '?' || letter - 'A' >= static_cast<int>(choices.size())) {
            drop(std::string("the answer line names no choice A to ") + static_cast<char>('A' + choices.size() - 1));
            return;
        }
        (void)number;
        right[static_cast<std::size_t>(letter - 'A')] = true;
        lettered = false;
        finish_list();
    }

    void finish_list() {
        if (choices.empty()) return;
        if (lettered) return drop("no answer line after its choices");
        q.answers = std::move(choices);
        q.right = std::move(right);
        builder.add(stage_key, stage, q, problems);
        clear();
    }

    void drop(const std::string& why) {
        problems.push_back(skipped(q.q.line, 0, reason::damaged, why));
        clear();
    }

    void clear() {
        choices.clear();
        right.clear();
        lettered = false;
        details = false;
    }
};

void read_markdown(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                   std::string& shape) {
    markdown_reader r(problems);
    r.builder.builder.fallback_name = o.name;
    std::vector<std::string_view> lines = split_lines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) r.line(lines[i], static_cast<int>(i) + 1);
    out = r.finish();
    // Labelled text reads more shapes (no list markers, answers in italics,
    // other languages): the reading that takes more questions is kept.
    std::vector<marked_line> marked = text_lines(bytes);
    int taken = 0;
    for (const stage& s : out.stages) taken += static_cast<int>(s.blocks.size());
    if (count_labelled(marked).read <= taken) return;
    pack labelled;
    std::vector<problem> found;
    read_labelled_lines(marked, "Markdown as labelled text", o, labelled, found, shape);
    out = std::move(labelled);
    problems = std::move(found);
}

// Task lists, or lettered choices with answer lines and the marks of Markdown about them.
int looks_like_markdown(std::string_view bytes) {
    int boxes = 0, answers = 0, marks = 0, markdown = 0;
    for (std::string_view raw : split_lines(bytes)) {
        std::string_view l = trimmed(raw), text;
        if (l.empty()) continue;
        // Fenced code and headings below the first level: no other format read writes them.
        if (l.substr(0, 3) == "```" || l.substr(0, 3) == "## " || l.substr(0, 4) == "### ") ++markdown;
        bool marker;
        std::string_view item = without_marker(l, marker);
        if (marker && checkbox(item, text) >= 0) ++boxes;
        std::string p = plain(l);
        std::string_view ht;
        if (heading_of(l, ht)) {
            ++marks;
            p = plain(ht);
        }
        if (p != l) ++marks;
        if (char c = answer_letter(p, false); c && c != '?') ++answers;
    }
    if (boxes >= 2) return 80;
    if (answers > 0 && marks > 0) return 75;
    return markdown > 0 ? 45 : 0;
}

}  // namespace

extern const format_info markdown_format{
    "markdown", "Markdown", {".md", ".markdown"}, looks_like_markdown, read_markdown};

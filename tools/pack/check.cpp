#include "tools/pack/check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "gfx/wrap.h"
#include "platform/display.h"
#include "platform/graphics.h"
#include "quiz/question_bank.h"

namespace {

constexpr int longest_line = max_line - 1;  // a line of max_line is followed by an empty one
constexpr int longest_word = 58;            // the window's word buffer
constexpr int named_stages = 4;

void error(std::vector<problem>& problems, const source_line& at, const std::string& text) {
    problems.push_back({at.number, false, text, at.column});
}

// What line i of a question block is.
const char* line_name(std::size_t i) {
    static const char* const names[] = {"question", "correct answer", "first wrong answer", "second wrong answer",
                                        "third wrong answer"};
    return i < 5 ? names[i] : "line";
}

std::string quoted(const std::string& s) {
    constexpr std::size_t shown = 30;
    return "'" + (s.size() > shown ? s.substr(0, shown) + "..." : s) + "'";
}

// Answers compared as a player reads them: case and spacing aside.
std::string normal_form(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void check_text(const source_line& l, std::vector<problem>& problems) {
    for (std::size_t c = 0; c < l.text.size(); ++c) {
        unsigned char u = static_cast<unsigned char>(l.text[c]);
        if (u < 32 || u > 126) {
            char what[100];
            std::snprintf(what, sizeof what, "character 0x%02X at column %zu cannot be drawn (only 32..126 can)", u,
                          c + 1);
            error(problems, l, what);
            break;
        }
    }
    std::size_t at = 0;
    while (at < l.text.size()) {
        std::size_t end = l.text.find(' ', at);
        if (end == std::string::npos) end = l.text.size();
        if (end - at > static_cast<std::size_t>(longest_word))
            error(problems, l,
                  "word " + quoted(l.text.substr(at, end - at)) + " is " + std::to_string(end - at) +
                      " characters long; a window takes words of at most " + std::to_string(longest_word));
        at = end + 1;
    }
}

}  // namespace

void check_structure(const pack& p, std::vector<problem>& problems) {
    for (const stage& s : p.stages) {
        std::string separator = "---- " + s.name;
        if (separator.size() > static_cast<std::size_t>(longest_line))
            error(problems, s.title,
                  "stage title too long: its separator line would be " + std::to_string(separator.size()) +
                      " characters; the game reads at most " + std::to_string(longest_line));
        for (const block& b : s.blocks) {
            if (b.lines.size() != 5)
                error(problems, b.lines.front(),
                      "question block of " + std::to_string(b.lines.size()) +
                          " lines; a block is a question, its correct answer and three wrong ones");
            if (b.lines.front().text.compare(0, 4, "----") == 0)
                error(problems, b.lines.front(),
                      "a question must not start with '----': the game takes it for the end of the stage");
            else if (b.lines.front().text.compare(0, 1, "#") == 0)
                error(problems, b.lines.front(),
                      "a question must not start with '#': the source format takes it for a stage title");
            for (const source_line& l : b.lines)
                if (l.text.size() > static_cast<std::size_t>(longest_line))
                    error(problems, l,
                          "line of " + std::to_string(l.text.size()) + " characters; the game reads at most " +
                              std::to_string(longest_line));
        }
    }
}

void check_content(const pack& p, std::vector<problem>& problems) {
    for (std::size_t n = 0; n < p.stages.size(); ++n) {
        const stage& s = p.stages[n];
        int number = static_cast<int>(n) + 1;
        if (number > named_stages)
            problems.push_back({s.title.number, true,
                                "stage " + std::to_string(number) + " " + quoted(s.name) +
                                    ": a fifth or later stage plays with no name and no bonus",
                                s.title.column});
        if (s.blocks.size() > static_cast<std::size_t>(max_questions))
            error(problems, s.blocks[max_questions].lines.front(),
                  "stage " + std::to_string(number) + " has " + std::to_string(s.blocks.size()) +
                      " questions; the game loads " + std::to_string(max_questions) +
                      " and plays the rest as another stage");
        for (const block& b : s.blocks) {
            for (const source_line& l : b.lines) check_text(l, problems);
            for (std::size_t a = 2; a < b.lines.size(); ++a)
                for (std::size_t e = 1; e < a; ++e)
                    if (normal_form(b.lines[a].text) == normal_form(b.lines[e].text)) {
                        error(problems, b.lines[a],
                              b.lines[a].number == b.lines[e].number
                                  ? std::string("the ") + line_name(a) + " repeats the " + line_name(e)
                                  : "answer repeats the answer of line " + std::to_string(b.lines[e].number));
                        break;
                    }
        }
    }
}

namespace {

// How far below the top of its line the ink of a line of text can reach.
int line_ink_depth() {
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    cleardevice();
    setcolor(15);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(0, 0, "|Agjpqy()[]{}_");
    int depth = 0;
    for (int y = 0; y < display::height; ++y)
        for (int x = 0; x < display::width; ++x)
            if (display::memory[y][x]) depth = y + 1;
    cleardevice();
    return depth;
}

void check_fit(const source_line& l, const char* what, float width, int height, int depth,
               std::vector<problem>& problems) {
    wrapped_text w = wrap_text(l.text, width);
    if (w.lines > 0) {
        int bottom = (w.lines - 1) * w.line_height + depth;
        if (bottom > height + 1) {
            int fit = 0;
            while (fit * w.line_height + depth <= height + 1) ++fit;
            error(problems, l,
                  std::string(what) + " runs below its window: " + std::to_string(w.lines) + " lines, " +
                      std::to_string(fit) + " fit");
        }
    }
    if (w.too_wide) error(problems, l, std::string(what) + " has a word cut off at the window's right edge");
}

}  // namespace

void check_layout(const pack& p, std::vector<problem>& problems) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    int depth = line_ink_depth();
    for (const stage& s : p.stages)
        for (const block& b : s.blocks)
            for (std::size_t i = 0; i < b.lines.size(); ++i) {
                if (i == 0)
                    check_fit(b.lines[i], "the question", 610, 100, depth, problems);
                else
                    check_fit(b.lines[i], (std::string("the ") + line_name(i)).c_str(), 470, 50, depth, problems);
            }
}

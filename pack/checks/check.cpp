// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/checks/check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "gfx/wrap.h"
#include "pack/checks/findings.h"
#include "pack/checks/give_aways.h"
#include "pack/text/game_text.h"
#include "pack/text/words.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "quiz/question_bank.h"
#include "quiz/stage_layout.h"

namespace {

constexpr int longest_line = max_line - 1;  // a line of max_line is followed by an empty one
constexpr int longest_word = 58;            // the window's word buffer
constexpr int named_stages = 4;

void error(std::vector<problem>& problems, const source_line& at, const std::string& text, reason why,
           int column = 0) {
    problems.push_back({at.number, false, text, column > 0 ? column : at.column, why});
}

// What line i of a question block is.
const char* line_name(std::size_t i) {
    static const char* const names[] = {"question", "correct answer", "first wrong answer", "second wrong answer",
                                        "third wrong answer"};
    return i < 5 ? names[i] : "line";
}

void check_text(const source_line& l, bool own_columns, std::vector<problem>& problems) {
    // Each character the fonts cannot draw, once a line, at its column.
    std::unordered_set<long> told;
    int column = 0;
    for (std::size_t at = 0; at < l.text.size();) {
        std::size_t from = at;
        long c = next_code_point(l.text, at);
        ++column;
        if (game_character(c)) continue;
        if (!told.insert(c).second) continue;
        if (c < 0) {
            char what[120];
            std::snprintf(what, sizeof what, "byte 0x%02X is not UTF-8: the file must be saved as UTF-8",
                          static_cast<unsigned char>(l.text[from]));
            error(problems, l, what, reason::invalid_text, column);
            continue;
        }
        std::string one;
        append_utf8(one, static_cast<char32_t>(c));
        std::string plain = c > 126 ? plain_form(one) : one;
        bool has_plain = plain != one;
        for (std::size_t p = 0; p < plain.size();)
            if (!game_character(next_code_point(plain, p))) has_plain = false;
        std::string advice = !has_plain        ? ": it has no plain form that the fonts can draw"
                             : plain.empty()   ? ": leave it out"
                                               : ": write '" + plain + "'";
        error(problems, l, named_character(c) + " cannot be drawn by the game's fonts" + advice, reason::undrawable,
              column);
    }
    std::size_t at = 0;
    while (at < l.text.size()) {
        std::size_t end = l.text.find(' ', at);
        if (end == std::string::npos) end = l.text.size();
        std::size_t length = characters_in(std::string_view(l.text).substr(at, end - at));
        if (length > static_cast<std::size_t>(longest_word))
            error(problems, l,
                  "word " + quoted(l.text.substr(at, end - at)) + " is " + std::to_string(length) +
                      " characters long; a window takes words of at most " + std::to_string(longest_word),
                  reason::long_word,
                  own_columns ? static_cast<int>(characters_in(std::string_view(l.text).substr(0, at))) + 1 : 0);
        at = end + 1;
    }
}

}  // namespace

void check_block_structure(const block& b, std::vector<problem>& problems) {
    if (b.lines.size() != 5)
        error(problems, b.lines.front(),
              "question block of " + std::to_string(b.lines.size()) + (b.lines.size() == 1 ? " line" : " lines") +
                  "; a block is a question, its correct answer and three wrong ones",
              reason::answer_count);
    if (b.lines.front().text.compare(0, 4, "----") == 0)
        error(problems, b.lines.front(),
              "a question must not start with '----': the game takes it for the end of the stage", reason::damaged);
    else if (b.lines.front().text.compare(0, 1, "#") == 0)
        error(problems, b.lines.front(),
              "a question must not start with '#': the source format takes it for a stage title", reason::damaged);
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        const source_line& l = b.lines[i];
        const std::size_t length = characters_in(l.text);
        if (length <= static_cast<std::size_t>(longest_line)) continue;
        // Named by what it is and how it starts, for an author who cannot count lines.
        const char* what = b.lines.size() != 5 ? "line" : i == 0 ? "question text" : i == 1 ? "correct answer" : "wrong answer";
        std::string start = quoted_start(l.text, 40);
        error(problems, l,
              std::string(what) + " of " + std::to_string(length) + " characters (" + start +
                  "); the game reads at most " + std::to_string(longest_line),
              reason::long_line);
    }
}

void check_structure(const pack& p, std::vector<problem>& problems) {
    for (const stage& s : p.stages) {
        std::string separator = "---- " + s.name;
        if (characters_in(separator) > static_cast<std::size_t>(longest_line))
            error(problems, s.title,
                  "stage title too long: its separator line would be " + std::to_string(characters_in(separator)) +
                      " characters; the game reads at most " + std::to_string(longest_line),
                  reason::none);
        for (const block& b : s.blocks) check_block_structure(b, problems);
    }
}

void check_block_content(const block& b, std::vector<problem>& problems, bool own_columns) {
    for (const source_line& l : b.lines) check_text(l, own_columns, problems);
    for (std::size_t a = 2; a < b.lines.size(); ++a)
        for (std::size_t e = 1; e < a; ++e)
            if (normal_form(b.lines[a].text) == normal_form(b.lines[e].text)) {
                error(problems, b.lines[a],
                      b.lines[a].number == b.lines[e].number
                          ? std::string("the ") + line_name(a) + " repeats the " + line_name(e)
                          : "answer repeats the answer of line " + std::to_string(b.lines[e].number),
                      reason::repeated_answer);
                break;
            }
}

void check_stages(const pack& p, std::vector<problem>& problems) {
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
                      " and plays the rest as another stage",
                  reason::none);
    }
}

void check_content(const pack& p, std::vector<problem>& problems) {
    check_stages(p, problems);
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) check_block_content(b, problems);
    check_duplicates(p, problems);
    check_give_aways(p, problems);
}

namespace {

struct question_ref {
    const block* b;
    std::vector<int> words;    // stems of the question's words that say what it is about, sorted
    std::vector<int> answers;  // normal forms, sorted
    std::vector<int> answers_in_order;  // the right one first
    std::string text;                   // the question's normal form
};

// Pairs are found by a word they must share, so that a big pack is not
// compared question by question.
//
// Which words say what a question is about is told by the pack itself,
// whatever its language: a word of many of its questions ("the", "de", "az",
// "which") says little, and two questions that share it are no closer for
// it; a word weighs the more, the fewer questions have it. Two questions are
// near copies when four fifths of the weight of their other words is shared
// (a weighted Dice), or when they share a word of few questions and three
// answers.
class copy_finder {
public:
    std::vector<question_ref> qs;

    // Words and answers as numbers, each text its own.
    int id(const std::string& text) { return ids.emplace(text, static_cast<int>(ids.size())).first->second; }

    void add(const block& b) {
        question_ref q{&b, {}, {}, {}, normal_form(b.lines[0].text)};
        for (const std::string& w : words_of(b.lines[0].text)) q.words.push_back(id(stem(w)));
        for (std::size_t a = 1; a < 5; ++a) q.answers.push_back(id("=" + normal_form(b.lines[a].text)));
        q.answers_in_order = q.answers;
        for (auto* v : {&q.words, &q.answers}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        qs.push_back(std::move(q));
    }

    void run(std::vector<problem>& problems) {
        std::unordered_map<int, int> word_count;
        for (const question_ref& q : qs)
            for (int w : q.words) ++word_count[w];
        auto common = [&](int w) { return says_little(word_count[w], qs.size()); };
        // A word weighs the more, the fewer questions have it.
        auto weight = [&](int w) { return std::log((static_cast<double>(qs.size()) + 1) / word_count[w]); };
        std::unordered_map<int, std::vector<std::size_t>> by_word;
        for (std::size_t i = 0; i < qs.size(); ++i) {
            const question_ref& q = qs[i];
            std::size_t earlier = std::string::npos;
            int tries = 0;
            auto consider = [&](std::size_t j) {
                if (earlier != std::string::npos && j >= earlier) return;
                if (++tries > max_tries) return;
                double same = 0, mine = 0, theirs = 0;
                std::vector<int> both = shared(q.words, qs[j].words);
                for (int w : both) same += common(w) ? 0 : weight(w);
                for (int w : q.words) mine += weight(w);
                for (int w : qs[j].words) theirs += weight(w);
                for (int w : both)
                    if (common(w)) {
                        mine -= weight(w);
                        theirs -= weight(w);
                    }
                double dice = 2 * same / (mine + theirs);
                // The same question, asked again: much the same words and the
                // same right answer, or the very same words.
                bool same_right = q.answers_in_order[0] == qs[j].answers_in_order[0];
                if (q.words.size() >= 2 && ((dice >= 0.7 && same_right) || q.text == qs[j].text)) earlier = j;
            };
            // Either way they share a word of few questions.
            for (int w : q.words)
                if (!common(w))
                    if (auto at = by_word.find(w); at != by_word.end())
                        for (std::size_t j : at->second) consider(j);
            if (earlier != std::string::npos)
                problems.push_back(finding(*q.b, 0, kinds::near_copy,
                                           "the question nearly copies " + question_named(*qs[earlier].b) +
                                               ": the same question asked twice"));
            for (int w : q.words)
                if (!common(w)) by_word[w].push_back(i);
        }
    }

private:
    static constexpr int max_tries = 300;  // candidates checked a question, at most

    std::unordered_map<std::string, int> ids;

    static std::vector<int> shared(const std::vector<int>& a, const std::vector<int>& b) {
        std::vector<int> out;
        std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
        return out;
    }
};

// Items of a drill, which share their choices by design: three answers or
// more in common.
bool same_choices(const block& a, const block& b) {
    int same = 0;
    for (std::size_t i = 1; i < 5; ++i)
        for (std::size_t j = 1; j < 5; ++j) same += normal_form(a.lines[i].text) == normal_form(b.lines[j].text);
    return same >= 3;
}

}  // namespace

void check_duplicates(const pack& p, std::vector<problem>& problems, bool across_stages) {
    copy_finder copies;
    for (const stage& s : p.stages) {
        // Only what the author wrote together: not the parts of a dump.
        if (!s.whole) continue;
        // The right answers of the stage, and where.
        std::unordered_map<std::string, std::vector<const block*>> right;
        for (const block& b : s.blocks)
            if (b.lines.size() == 5 && !is_number(b.lines[1].text)) right[normal_form(b.lines[1].text)].push_back(&b);
        for (const block& b : s.blocks) {
            if (b.lines.size() != 5) continue;
            for (std::size_t a = 1; a < 5; ++a) {
                auto at = right.find(normal_form(b.lines[a].text));
                if (at == right.end()) continue;
                for (const block* other : at->second) {
                    if (other == &b || same_choices(b, *other)) continue;
                    // Two questions with one right answer: told once, at the later one.
                    if (a == 1 && other > &b) continue;
                    problems.push_back(finding(b, a, kinds::answer_reused,
                                               std::string(a == 1 ? "the right answer " : "the answer ") +
                                                   quoted(b.lines[a].text) + " is also the right answer of " +
                                                   question_named(*other) + " in this stage",
                                               true));
                    break;
                }
            }
        }
        for (const block& b : s.blocks)
            if (b.lines.size() == 5) copies.add(b);
        if (!across_stages) {
            copies.run(problems);
            copies = copy_finder{};
        }
    }
    if (across_stages) copies.run(problems);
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
    wrapped_text w = wrap_text(game_bytes(l.text), width);
    if (w.lines > 0) {
        int bottom = (w.lines - 1) * w.line_height + depth;
        if (bottom > height + 1) {
            int fit = 0;
            while (fit * w.line_height + depth <= height + 1) ++fit;
            int over = w.lines - fit;
            error(problems, l,
                  std::string(what) + " runs below its window: " + std::to_string(w.lines) + " lines, " +
                      std::to_string(fit) + " fit (" + std::to_string(over) + (over == 1 ? " line" : " lines") +
                      " too many)",
                  reason::does_not_fit);
        }
    }
    if (w.too_wide)
        error(problems, l, std::string(what) + " has a word cut off at the window's right edge", reason::does_not_fit);
}

}  // namespace

layout_checker::layout_checker() {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    depth = line_ink_depth();
}

void layout_checker::check(const block& b, std::vector<problem>& problems) const {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        if (i == 0)
            check_fit(b.lines[i], "the question", question_window.width, question_window.height, depth, problems);
        else
            check_fit(b.lines[i], (std::string("the ") + line_name(i)).c_str(), answer_window(0).width,
                      answer_window(0).height, depth, problems);
    }
}

void check_layout(const pack& p, std::vector<problem>& problems) {
    layout_checker c;
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) c.check(b, problems);
}

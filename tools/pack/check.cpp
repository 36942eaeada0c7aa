/*
 * Checks a pack at three levels and appends what it finds to one list of problems: the shape of
 * the blocks, their content, and how their text fits the game's windows. Structure and content
 * work on the text alone, while layout measures with the graphics library's current font and draws
 * on its screen. The duplicate search looks for answers given away within a stage and for near
 * copies across the whole pack. Blocks must hold at least one line, and steps that need all five
 * test for that first.
 */
#include "tools/pack/check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "gfx/wrap.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "quiz/question_bank.h"
#include "quiz/stage_layout.h"
#include "tools/pack/game_text.h"

namespace {

constexpr int longest_line = max_line - 1;  // a line of max_line is followed by an empty one
constexpr int longest_word = 58;            // the window's word buffer
constexpr int named_stages = 4;

// Records a finding with the flag false, where the notices pushed directly elsewhere in this file
// carry true. A column of 0 means none is known more exactly, and the line's own column is used.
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

std::string quoted(const std::string& s) {
    constexpr std::size_t shown = 30;
    return "'" + (s.size() > shown ? s.substr(0, shown) + "..." : s) + "'";
}

// Answers compared as a player reads them: case and spacing aside.
std::string normal_form(const std::string& s) {
    // Leading spaces are dropped because out is still empty, and runs shrink to one because the
    // last character is already a space: "  New   York " becomes "new york". Only the space
    // character is treated so; a tab stays.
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

// own_columns says whether an offset in the text may be reported as a column. If not, a long word
// is reported at the column stored with the line.
void check_text(const source_line& l, bool own_columns, std::vector<problem>& problems) {
    // Each character the fonts cannot draw, once a line, at its column.
    std::unordered_set<long> told;
    // Counts characters, not bytes, so it advances once per decoded code point while at moves by
    // the length of each.
    int column = 0;
    for (std::size_t at = 0; at < l.text.size();) {
        // Kept because next_code_point moves at past the character, and the message for a bad byte
        // needs the byte where it began.
        std::size_t from = at;
        long c = next_code_point(l.text, at);
        ++column;
        if (c >= first_glyph && c <= last_glyph) continue;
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
        // Only characters above the font's range are looked up; one below it keeps its own form
        // and so gets the advice that it has no plain form. An empty plain form passes all_of,
        // which is how "leave it out" is reached.
        std::string plain = c > last_glyph ? plain_form(one) : one;
        bool has_plain = plain != one && std::all_of(plain.begin(), plain.end(), [](char p) {
            return drawable(static_cast<unsigned char>(p));
        });
        std::string advice = !has_plain        ? ": it has no plain form that the fonts can draw"
                             : plain.empty()   ? ": leave it out"
                                               : ": write '" + plain + "'";
        error(problems, l, named_character(c) + " cannot be drawn by the game's fonts" + advice, reason::undrawable,
              column);
    }
    // Words end at spaces only and are measured in bytes: 58 pass, 59 are reported. Two spaces in
    // a row give a word of length 0, which is harmless to the test, and end + 1 steps past the
    // text after the last word.
    std::size_t at = 0;
    while (at < l.text.size()) {
        std::size_t end = l.text.find(' ', at);
        if (end == std::string::npos) end = l.text.size();
        if (end - at > static_cast<std::size_t>(longest_word))
            error(problems, l,
                  "word " + quoted(l.text.substr(at, end - at)) + " is " + std::to_string(end - at) +
                      " characters long; a window takes words of at most " + std::to_string(longest_word),
                  reason::long_word, own_columns ? static_cast<int>(at) + 1 : 0);
        at = end + 1;
    }
}

}  // namespace

void check_block_structure(const block& b, std::vector<problem>& problems) {
    if (b.lines.size() != 5)
        error(problems, b.lines.front(),
              "question block of " + std::to_string(b.lines.size()) +
                  " lines; a block is a question, its correct answer and three wrong ones",
              reason::answer_count);
    // Four dashes are needed, so a question starting with "---" passes. The comparison is cut to
    // the text's length, so a shorter or empty question is no special case.
    if (b.lines.front().text.compare(0, 4, "----") == 0)
        error(problems, b.lines.front(),
              "a question must not start with '----': the game takes it for the end of the stage", reason::damaged);
    else if (b.lines.front().text.compare(0, 1, "#") == 0)
        error(problems, b.lines.front(),
              "a question must not start with '#': the source format takes it for a stage title", reason::damaged);
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        const source_line& l = b.lines[i];
        // Length is in bytes, and a line of exactly longest_line still passes.
        if (l.text.size() <= static_cast<std::size_t>(longest_line)) continue;
        // Named by what it is and how it starts, for an author who cannot count lines.
        const char* what = b.lines.size() != 5 ? "line" : i == 0 ? "question text" : i == 1 ? "correct answer" : "wrong answer";
        std::string start = l.text.substr(0, 40);
        error(problems, l,
              std::string(what) + " of " + std::to_string(l.text.size()) + " characters ('" + start +
                  "...'); the game reads at most " + std::to_string(longest_line),
              reason::long_line);
    }
}

void check_structure(const pack& p, std::vector<problem>& problems) {
    for (const stage& s : p.stages) {
        // Built as the separator line would be, since the limit holds for that whole line: the
        // five characters of "---- " leave longest_line - 5 for the name.
        std::string separator = "---- " + s.name;
        if (separator.size() > static_cast<std::size_t>(longest_line))
            error(problems, s.title,
                  "stage title too long: its separator line would be " + std::to_string(separator.size()) +
                      " characters; the game reads at most " + std::to_string(longest_line),
                  reason::none);
        for (const block& b : s.blocks) check_block_structure(b, problems);
    }
}

void check_block_content(const block& b, std::vector<problem>& problems, bool own_columns) {
    for (const source_line& l : b.lines) check_text(l, own_columns, problems);
    // Compares each answer with those before it, leaving out the question at index 0. The break
    // reports an answer once, against the first it repeats, so three equal answers give two
    // reports.
    for (std::size_t a = 2; a < b.lines.size(); ++a)
        for (std::size_t e = 1; e < a; ++e)
            if (normal_form(b.lines[a].text) == normal_form(b.lines[e].text)) {
                // Answers can share one source line, as when a row holds the whole question; a
                // line number would then say nothing, so both are named by their role.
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
        // The report goes to the first question past the limit. Index max_questions exists because
        // the stage has more blocks than that.
        if (s.blocks.size() > static_cast<std::size_t>(max_questions))
            error(problems, s.blocks[max_questions].lines.front(),
                  "stage " + std::to_string(number) + " has " + std::to_string(s.blocks.size()) +
                      " questions; the game loads " + std::to_string(max_questions) +
                      " and plays the rest as another stage",
                  reason::none);
    }
}

// Problems come out in this order: stages first, then each block, then the duplicates, which need
// the whole pack.
void check_content(const pack& p, std::vector<problem>& problems) {
    check_stages(p, problems);
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) check_block_content(b, problems);
    check_duplicates(p, problems);
}

namespace {

// The words of a text as a player reads them: letters and digits, lower
// case, each once, in order.
std::vector<std::string> words_of(const std::string& s) {
    // Any other character ends a word, so "heart's" gives "heart" and "s"; that is why "s" stands
    // among the function words below. Sorting is what lets unique remove repeats that are not
    // neighbours.
    std::vector<std::string> out;
    std::string w;
    for (char c : s) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    if (!w.empty()) out.push_back(w);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The words that say what a question is about: "How many chambers does the
// heart have?" is about chambers and a heart.
std::vector<std::string> content_words(const std::string& s) {
    static const std::unordered_set<std::string> function_words = {
        "a",     "an",    "the",   "of",    "in",    "on",    "at",    "to",    "for",   "by",    "with",
        "from",  "as",    "and",   "or",    "is",    "are",   "was",   "were",  "be",    "been",  "do",
        "does",  "did",   "has",   "have",  "had",   "what",  "which", "who",   "whom",  "whose", "when",
        "where", "why",   "how",   "many",  "much",  "this",  "that",  "these", "those", "there", "it",
        "its",   "called", "known", "name", "named", "s",    "into",  "than",  "most",  "first"};
    std::vector<std::string> out;
    // words_of returns a sorted list without repeats, and filtering keeps it so.
    for (std::string& w : words_of(s))
        if (!function_words.count(w)) out.push_back(std::move(w));
    return out;
}

// True if every word is digits or a number word: "Twenty-one" and "a hundred and five" are
// numbers, "7 days" is not. Text without words is not a number either, which the empty test
// ensures, since all_of is true for an empty list.
bool is_number(const std::string& answer) {
    static const std::unordered_set<std::string> number_words = {
        "zero",      "one",      "two",     "three",   "four",    "five",     "six",     "seven",
        "eight",     "nine",     "ten",     "eleven",  "twelve",  "thirteen", "fourteen", "fifteen",
        "sixteen",   "seventeen", "eighteen", "nineteen", "twenty", "thirty",  "forty",   "fifty",
        "sixty",     "seventy",  "eighty",  "ninety",  "hundred", "thousand", "million", "billion", "and", "a"};
    std::vector<std::string> words = words_of(answer);
    return !words.empty() && std::all_of(words.begin(), words.end(), [](const std::string& w) {
        return std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
               number_words.count(w) > 0;
    });
}

// Counts shared values by walking both lists once. Both must be sorted and free of repeats, as
// copy_finder::add leaves them: {1, 4, 7} and {2, 4, 7} give 2.
std::size_t common(const std::vector<int>& a, const std::vector<int>& b) {
    std::size_t n = 0;
    for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
        if (a[i] == b[j]) {
            ++n;
            ++i;
            ++j;
        } else if (a[i] < b[j]) {
            ++i;
        } else {
            ++j;
        }
    }
    return n;
}

// Points into the pack rather than copying the block, so the pack must outlive the finder and stay
// unchanged.
struct question_ref {
    const block* b;
    std::vector<int> words;    // of the question, its content words, sorted
    std::vector<int> answers;  // normal forms, sorted
};

// Pairs are found by what they must share (a rare word, a rare answer), so
// that a big pack is not compared question by question.
class copy_finder {
public:
    // In the order added, so a smaller index means an earlier question; run relies on that to
    // report the later of a pair.
    std::vector<question_ref> qs;

    // Words and answers as numbers, each text its own.
    int id(const std::string& text) { return ids.emplace(text, static_cast<int>(ids.size())).first->second; }

    // Expects a block of five lines, which check_duplicates makes sure of.
    void add(const block& b) {
        question_ref q{&b, {}, {}};
        for (const std::string& w : content_words(b.lines[0].text)) q.words.push_back(id(w));
        // The "=" keeps answers apart from words in the shared numbering: a word holds only
        // letters and digits, so the answer "=paris" never gets the number of the word "paris".
        for (std::size_t a = 1; a < 5; ++a) q.answers.push_back(id("=" + normal_form(b.lines[a].text)));
        // common needs both lists sorted and without repeats, and ids are given in order of first
        // appearance, not of value.
        for (auto* v : {&q.words, &q.answers}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        qs.push_back(std::move(q));
    }

    // Counts how often each word and answer occurs, then takes the questions in order. Each is
    // looked up in indexes that hold only the questions before it, so a pair is met from its later
    // side, and is then entered itself. The counts must be complete before the first lookup,
    // because the rarity order has to be the same for all questions.
    void run(std::vector<problem>& problems) {
        std::unordered_map<int, int> word_count, answer_count;
        for (const question_ref& q : qs) {
            for (int w : q.words) ++word_count[w];
            for (int a : q.answers) ++answer_count[a];
        }
        std::unordered_map<int, std::vector<std::size_t>> by_word, by_answer;
        for (std::size_t i = 0; i < qs.size(); ++i) {
            const question_ref& q = qs[i];
            std::size_t earlier = std::string::npos;
            std::size_t same_answers = 0;
            // Much the same words (Dice 0.8, so Jaccard 2/3): one of the first
            // words by rarity must be shared.
            std::vector<int> rare = rarest(q.words, word_count);
            // (2n + 2) / 3 is two thirds of n rounded up, the fewest words a near copy must share.
            // With n = 6 that is 4, so at most 2 can be missing and the first 3 by rarity must
            // include a shared one. The same prefix is indexed for each question, so both sides of
            // a pair are covered.
            std::size_t word_prefix = q.words.empty() ? 0 : q.words.size() - (q.words.size() * 2 + 2) / 3 + 1;
            std::vector<int> rare_answers = rarest(q.answers, answer_count);
            // Three answers must be shared, so of 4 distinct ones only 1 can be missing and the 2
            // rarest are enough to look up. With fewer than 3 the answer rule cannot hold, and no
            // lookup is made.
            std::size_t answer_prefix = q.answers.size() >= 3 ? q.answers.size() - 3 + 1 : 0;
            int tries = 0;
            auto consider = [&](std::size_t j) {
                // Once a match is known only earlier questions matter, so the report names the
                // earliest match tried. Skipped candidates do not use up tries, but one reached
                // through two words counts twice. Past the limit the search settles for what it
                // has.
                if (earlier != std::string::npos && j >= earlier) return;
                if (++tries > max_tries) return;
                std::size_t words = common(q.words, qs[j].words);
                // Twice the shared words over the words of both: 4 shared between two questions of
                // 5 gives 8 / 10 = 0.8, just enough. The test for an empty list avoids dividing 0
                // by 0.
                double dice = q.words.empty() ? 0 : 2.0 * words / (q.words.size() + qs[j].words.size());
                std::size_t answers = common(q.answers, qs[j].answers);
                // A single content word is too little to judge by words alone, so that rule asks
                // for two or more. Three shared answers count only along with a shared word, since
                // different questions can draw on the same set of answers.
                if ((dice >= 0.8 && q.words.size() >= 2) || (words >= 1 && answers >= 3)) {
                    earlier = j;
                    same_answers = answers;
                }
            };
            for (std::size_t k = 0; k < std::min(word_prefix, rare.size()); ++k)
                if (auto at = by_word.find(rare[k]); at != by_word.end())
                    for (std::size_t j : at->second) consider(j);
            for (std::size_t k = 0; k < std::min(answer_prefix, rare_answers.size()); ++k)
                if (auto at = by_answer.find(rare_answers[k]); at != by_answer.end())
                    for (std::size_t j : at->second) consider(j);
            if (earlier != std::string::npos) {
                const source_line& here = q.b->lines.front();
                std::string what = same_answers >= 3 ? "on the same subject, with " + std::to_string(same_answers) +
                                                           " of its answers"
                                                     : "much the same words";
                problems.push_back({here.number, true,
                                    "the question nearly copies the one at line " +
                                        std::to_string(qs[earlier].b->lines.front().number) + " (" + what + ")",
                                    here.column});
            }
            // Entered only after its own lookup; otherwise the question would find itself as a
            // perfect match.
            for (std::size_t k = 0; k < std::min(word_prefix, rare.size()); ++k) by_word[rare[k]].push_back(i);
            for (std::size_t k = 0; k < std::min(answer_prefix, rare_answers.size()); ++k)
                by_answer[rare_answers[k]].push_back(i);
        }
    }

private:
    static constexpr int max_tries = 300;  // candidates checked a question, at most

    // Shared by words and answers, and grows by one with each new text, so its size is the next
    // free number.
    std::unordered_map<std::string, int> ids;

    // Takes a copy, since the question's own list must stay sorted by id for common. Equal counts
    // fall back to the id, which gives one fixed order for all questions; the prefix lookup would
    // miss pairs without it. Each value must be in count, or at throws.
    static std::vector<int> rarest(std::vector<int> v, const std::unordered_map<int, int>& count) {
        std::sort(v.begin(), v.end(), [&](int a, int b) {
            int ca = count.at(a), cb = count.at(b);
            return ca != cb ? ca < cb : a < b;
        });
        return v;
    }
};

}  // namespace

// Looks stage by stage for right answers that turn up in another question, and gathers all
// five-line blocks for the search for copies, which crosses stages.
void check_duplicates(const pack& p, std::vector<problem>& problems) {
    copy_finder copies;
    for (const stage& s : p.stages) {
        // The right answers of the stage, and where.
        std::unordered_map<std::string, std::vector<const block*>> right;
        // Numbers are left out, as two questions answered "7" hardly give each other away. The map
        // keeps a list because several questions can share one right answer.
        for (const block& b : s.blocks)
            if (b.lines.size() == 5 && !is_number(b.lines[1].text)) right[normal_form(b.lines[1].text)].push_back(&b);
        for (const block& b : s.blocks) {
            if (b.lines.size() != 5) continue;
            // Wrong answers are looked up too: a right answer offered as a wrong choice elsewhere
            // in the stage is also a hint.
            for (std::size_t a = 1; a < 5; ++a) {
                auto at = right.find(normal_form(b.lines[a].text));
                if (at == right.end()) continue;
                for (const block* other : at->second) {
                    if (other == &b) continue;
                    // Two questions with one right answer: told once, at the later one.
                    if (a == 1 && other > &b) continue;
                    const source_line& l = b.lines[a];
                    problems.push_back(
                        {l.number, true,
                         std::string(a == 1 ? "the right answer " : "the answer ") + quoted(l.text) +
                             " is also the right answer of the question at line " +
                             std::to_string(other->lines.front().number) + " in this stage: one gives the other away",
                         l.column});
                    // One notice an answer is enough, however many questions share it.
                    break;
                }
            }
        }
        for (const block& b : s.blocks)
            if (b.lines.size() == 5) copies.add(b);
    }
    // Has to wait until all stages are added, because rarity is counted over the whole pack.
    copies.run(problems);
}

namespace {

// How far below the top of its line the ink of a line of text can reach.
int line_ink_depth() {
    // Measures by drawing: a sample with tall letters, descenders and brackets is put at the top
    // and the screen memory is searched for its lowest lit row. The result belongs to the text
    // style in force, which the caller must set first.
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    // Any pixel left from earlier drawing would be taken for ink.
    cleardevice();
    setcolor(15);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    outtextxy(0, 0, "|Agjpqy()[]{}_");
    int depth = 0;
    // Rows are scanned downwards, so the last one with ink sets depth; the + 1 turns a row index
    // into a number of rows.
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
        // The last line counts by its ink, not by its full line height, so all lines but one are
        // multiplied.
        int bottom = (w.lines - 1) * w.line_height + depth;
        if (bottom > height + 1) {
            // Finds how many lines would have fitted, by the same measure. With height 50, line
            // height 10 and depth 12, five lines reach 52, over the limit of 51; four reach 42, so
            // fit is 4 and one line is too many.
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
    // Tested apart from the height, so one text can be reported for both.
    if (w.too_wide)
        error(problems, l, std::string(what) + " has a word cut off at the window's right edge", reason::does_not_fit);
}

}  // namespace

layout_checker::layout_checker() {
    // The style must be set before the depth is measured. Measuring once here spares drawing for
    // each block, but it wipes the screen.
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    depth = line_ink_depth();
}

void layout_checker::check(const block& b, std::vector<problem>& problems) const {
    // Text style is global state of the graphics library and may have changed since the
    // constructor, so it is set again to match the depth measured there.
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    for (std::size_t i = 0; i < b.lines.size(); ++i) {
        // The question has a window of its own; all answers are measured against answer window 0.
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

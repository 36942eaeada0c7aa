// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/gift.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"
#include "pack/readers/import.h"
#include "pack/text/html_text.h"

namespace {

// Reads and writes quiz questions in GIFT, and guesses whether a text is GIFT. import_gift groups
// the lines into items, one question to an item, and hands them to gift_reader, which finds an
// item's parts by offset, turns away what is not multiple choice with one right answer, and passes
// the rest to a choice_builder. The category set by the latest category line applies to the
// questions after it, so items must be read in file order. Text stays escaped until its parts are
// cut out, because the searches tell markup from plain characters by the backslash. The row at the
// end ties reader, writer and guess to the table of formats.
constexpr std::string_view specials = "~=#{}:\\";

// Leading blanks are allowed, but the line must begin with the slashes: "//" further along, as in
// a web address, is text.
bool is_comment(std::string_view line) { return trimmed(line).substr(0, 2) == "//"; }

bool is_category(std::string_view line) { return trimmed(line).substr(0, 10) == "$CATEGORY:"; }

// Braces opened and not yet closed by `line`, escapes aside.
int brace_change(std::string_view line) {
    // May come out negative. "Q {" gives 1, "}" gives -1, and "{=a ~b}" or "\{" gives 0.
    int depth = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\')
            ++i;
        else if (line[i] == '{')
            ++depth;
        else if (line[i] == '}')
            --depth;
    }
    return depth;
}

// The last part of a category path; "//" stands for a slash in a name.
std::string category_name(std::string_view path) {
    // "Top/Music/AC//DC" gives "AC/DC": a single slash drops what was gathered, a double one adds
    // a slash. A single slash at the very end is ignored, so "Top/Music/" still gives "Music".
    std::string part;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '/') {
            part += path[i];
        } else if (i + 1 < path.size() && path[i + 1] == '/') {
            part += '/';
            ++i;
        } else if (i + 1 < path.size()) {
            part.clear();
        }
    }
    return std::string(trimmed(part));
}

// Run this after the text has been cut into parts, since it removes the backslashes the searches
// depend on. A backslash before a character that is neither 'n' nor special is kept, as is one at
// the very end: "\=" becomes "=", while "\d" stays "\d".
std::string unescaped(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[i + 1];
            if (n == 'n') {
                out += '\n';
                ++i;
                continue;
            }
            if (specials.find(n) != std::string_view::npos) {
                out += n;
                ++i;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

struct item {
    std::string text;                 // its lines joined by line feeds
    std::vector<std::size_t> starts;  // where each line starts in `text`
    std::vector<int> numbers;         // and its number in the file

    // Which of the lines `offset` is on.
    std::size_t line_index(std::size_t offset) const {
        // upper_bound finds the first line starting after `offset`, so the line wanted is the one
        // before. With starts 0 and 4, offset 5 gives index 1, and offset 3, the line feed, still
        // belongs to index 0.
        std::size_t i =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
        return i == 0 ? 0 : i - 1;
    }
    // Needs an item with at least one line.
    int line_at(std::size_t offset) const { return numbers[line_index(offset)]; }
    // Counted from 1, in bytes.
    int column_at(std::size_t offset) const { return static_cast<int>(offset - starts[line_index(offset)]) + 1; }

    // The first of `chars` from `from` up to `to` that no backslash escapes.
    std::size_t find(std::string_view chars, std::size_t from, std::size_t to = std::string::npos) const {
        // `from` must not point at the second half of an escape, or the escaped character would be
        // taken for markup. `to` is exclusive and may lie past the end.
        for (std::size_t i = from; i < std::min(to, text.size()); ++i) {
            if (text[i] == '\\')
                ++i;
            else if (chars.find(text[i]) != std::string_view::npos)
                return i;
        }
        return std::string::npos;
    }
    // The first unescaped `what` from `from` up to `to`.
    std::size_t find_text(std::string_view what, std::size_t from, std::size_t to = std::string::npos) const {
        // Tries each unescaped occurrence of the first character in turn. The whole of `what` must
        // end by `to`, so a match straddling the limit does not count.
        for (std::size_t i = find(what.substr(0, 1), from, to); i != std::string::npos;
             i = find(what.substr(0, 1), i + 1, to))
            if (text.compare(i, what.size(), what) == 0 && i + what.size() <= std::min(to, text.size())) return i;
        return std::string::npos;
    }
    // Line feeds count as space, so an answer may begin on the line after its brace. Returns `to`
    // when nothing else is there.
    std::size_t skip_space(std::size_t from, std::size_t to) const {
        while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
        return from;
    }
};

struct answer {
    double weight = 0;             // percent
    std::size_t from = 0, to = 0;  // its text in the item, weight and feedback aside
};

// "%50%" at `at`: the weight, moving `at` past it.
bool read_weight(const std::string& t, std::size_t& at, std::size_t to, double& weight) {
    // On failure `at` and `weight` keep their values, so the answer has the weight of its mark and
    // the percent sign stays in its text.
    if (at >= to || t[at] != '%') return false;
    std::size_t end = t.find('%', at + 1);
    // The search for the closing sign is not bounded by `to`, so a sign belonging to a later
    // answer is rejected here. "%%" is refused as empty.
    if (end == std::string::npos || end >= to || end == at + 1) return false;
    std::string n = t.substr(at + 1, end - at - 1);
    if (!std::all_of(n.begin(), n.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-'; }))
        return false;
    // For "%50%Lyon" with `at` 0 the closing sign is at 3, the weight is 50 and `at` becomes 4.
    // "%-33.333%" gives a negative weight.
    weight = std::atof(n.c_str());
    at = end + 1;
    return true;
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// %g drops trailing zeros: 50 prints as "50%" and 33.333 as "33.333%".
std::string weight_text(double w) {
    char s[32];
    std::snprintf(s, sizeof s, "%g%%", w);
    return s;
}

// One reader serves a whole file: the category, the builder and the once-only warning carry over
// from item to item. It keeps a reference to the caller's problems, which must outlive it.
class gift_reader {
public:
    std::vector<problem>& problems;
    choice_builder builder;
    // The full path, kept beside the short name because different paths may end alike:
    // "History/Easy" and "Music/Easy" are both shown as "Easy".
    std::string category_key;
    imported_text category{"", 0, 0};

    explicit gift_reader(std::vector<problem>& p) : problems(p) {}

    // The steps depend on their order: locate fills the offsets the others use, and answers_in
    // expects braces already known to hold multiple choice. A step that returns false has already
    // reported why, so nothing is added here.
    void read(const item& it) {
        parts q;
        if (!locate(it, q) || !multiple_choice(it, q)) return;
        std::vector<answer> answers = answers_in(it, q);
        if (one_right_answer(answers, q.line)) add(it, q, answers);
    }

private:
    // Where a question's parts lie in its item.
    struct parts {
        std::size_t pos = 0;              // its text, after the title and the markup
        std::size_t open = 0, close = 0;  // its braces
        std::size_t first = 0, end = 0;   // the answers: the first's mark, and their end before any "####"
        bool html = false;
        bool bare = false;  // answer lines with no braces
        int line = 0;
    };
    // Set after the first warning about missing braces, so a file written that way throughout gets
    // one warning instead of one per question.
    bool told_bare = false;

    // The title passed over, the markup named, the braces found.
    bool locate(const item& it, parts& q) {
        const std::string& t = it.text;
        q.pos = it.skip_space(0, t.size());
        q.line = it.line_at(q.pos);
        if (t.compare(q.pos, 2, "::") == 0) {
            // The search starts beyond the opening "::", otherwise it would find that again. In
            // "::T::Why" the text begins at offset 5, and the title itself is not kept.
            std::size_t end = it.find_text("::", q.pos + 2);
            if (end == std::string::npos) return skip_item(q.line, reason::damaged, "its title is not closed with '::'");
            q.pos = it.skip_space(end + 2, t.size());
        }
        for (std::string_view marker : {"[html]", "[moodle]", "[plain]", "[markdown]"})
            if (t.compare(q.pos, marker.size(), marker) == 0) {
                // Just "[html]" changes how the text is read later; the other three markers are
                // dropped and their text taken as it stands.
                q.html = marker == "[html]";
                q.pos += marker.size();
                break;
            }
        q.open = it.find("{", q.pos);
        if (q.open == std::string::npos) return without_braces(it, q);
        // A brace of the question's own text, not escaped: its answers are the last group.
        for (std::size_t next = q.open; next != std::string::npos;) {
            // In "The set {a} is {=x ~y ~z ~w}" the first brace is followed by 'a', so `open`
            // moves to the second and the first is warned about. Where no brace leads to '=' or
            // '~', `open` stays on the first, which lets multiple_choice name types such as "{T}"
            // or "{#5}".
            std::size_t inside = it.skip_space(next + 1, t.size());
            if (inside < t.size() && (t[inside] == '=' || t[inside] == '~')) {
                if (next != q.open) unescaped_sign(it, q, '{');
                q.open = next;
                break;
            }
            next = it.find("{", next + 1);
        }
        // Signs before the chosen brace cannot be answers. They cost a warning, one for each kind
        // of sign, and the question is still read.
        for (char c : {'=', '~', '}'})
            if (it.find(std::string_view(&c, 1), q.pos, q.open) != std::string::npos) unescaped_sign(it, q, c);
        q.close = it.find("}", q.open + 1);
        if (q.close == std::string::npos)
            return skip_item(it.line_at(q.open), reason::damaged, "its answers are not closed with '}'");
        // General feedback after "####" belongs to the whole question. Ending the answers before
        // it keeps it out of the last one.
        q.end = q.close;
        if (std::size_t general = it.find_text("####", q.open + 1, q.close); general != std::string::npos)
            q.end = general;
        // Equal to `end` when the braces hold nothing but space.
        q.first = it.skip_space(q.open + 1, q.end);
        return true;
    }

    // Answers on lines of their own, "=" or "~" first, with no braces about them.
    bool without_braces(const item& it, parts& q) {
        const std::string& t = it.text;
        std::size_t first = std::string::npos;
        // Starts at the second line, because the first has to be the question.
        for (std::size_t l = 1; l < it.starts.size(); ++l) {
            std::size_t at = it.skip_space(it.starts[l], t.size());
            if (at < t.size() && (t[at] == '=' || t[at] == '~')) {
                first = at;
                break;
            }
        }
        // `first` is not beyond `pos` when only a title or markup stands before the answers, as in
        // "::T::" followed by "=a": there is no question text to ask.
        if (first == std::string::npos || first <= q.pos) return not_asked(q.line, "a description (no answers)");
        // Stands in for the brace, so that open + 1 is the first mark as it is with real braces.
        // The character given up is the line feed or a blank before the mark.
        q.open = first - 1;
        q.close = q.end = t.size();
        q.first = first;
        q.bare = true;
        if (!told_bare) {
            told_bare = true;
            problems.push_back({q.line, true, "answers without the braces of GIFT ('{' and '}') read as its answers"});
        }
        return true;
    }

    // Placed at the start of the question's text, not at the sign itself.
    void unescaped_sign(const item& it, const parts& q, char c) {
        std::string sign(1, c);
        problems.push_back({q.line, true,
                            "'" + sign + "' in the question's text, not escaped: GIFT writes it '\\" + sign + "'",
                            it.column_at(q.pos)});
    }

    // False, with the question skipped, for the types that are not multiple choice.
    bool multiple_choice(const item& it, const parts& q) {
        const std::string& t = it.text;
        std::string_view inside = trimmed(std::string_view(t).substr(q.open + 1, q.end - q.open - 1));
        // Must come before the tests of t[q.first]: with empty braces `first` is at `end`, outside
        // the answers.
        if (inside.empty()) return not_asked(q.line, "an essay question");
        if (t[q.first] == '#') return not_asked(q.line, "a numerical question");
        // An embedded answer such as "{1:MC:=a~b}" has a number or nothing before its first colon
        // and a type between two colons. With fewer than two colons the later tests decide.
        if (std::isdigit(static_cast<unsigned char>(t[q.first])) || t[q.first] == ':') {
            std::size_t colon = inside.find(':');
            if (colon != std::string_view::npos && inside.find(':', colon + 1) != std::string_view::npos)
                return not_asked(q.line, "a cloze question (embedded answers)");
        }
        if (t[q.first] != '=' && t[q.first] != '~') {
            // Feedback may follow the word, so it is cut at '#': "{true#Well done}" gives "TRUE".
            std::string word = upper(trimmed(inside.substr(0, std::min(inside.find('#'), inside.size()))));
            if (word == "T" || word == "F" || word == "TRUE" || word == "FALSE")
                return not_asked(q.line, "a true/false question");
            return skip_item(q.line, reason::damaged, "text before the first answer: answers start with '=' or '~'");
        }
        // Tested before the short answer, because the pairs of a matching question are marked with
        // '=' alone and would pass for one.
        if (it.find_text("->", q.first, q.end) != std::string::npos) return not_asked(q.line, "a matching question");
        if (it.find("~", q.first, q.end) == std::string::npos) return not_asked(q.line, "a short-answer question");
        return true;
    }

    // Cuts the answers at their unescaped marks. "=Paris ~%50%Lyon#near ~Nice" gives weights 100,
    // 50 and 0, and the range of Lyon stops before '#'. The ranges stay escaped and may end in
    // blanks, which `add` trims.
    static std::vector<answer> answers_in(const item& it, const parts& q) {
        const std::string& t = it.text;
        std::vector<answer> answers;
        for (std::size_t at = q.first; at < q.end;) {
            answer a;
            bool right = t[at] == '=';
            std::size_t from = at + 1;
            // "~=" is a right answer too.
            if (!right && from < q.end && t[from] == '=') {
                right = true;
                ++from;
            }
            // The mark sets the weight that a written one then replaces: "~%100%Paris" is right,
            // and "=%50%Paris" is worth half.
            a.weight = right ? 100 : 0;
            from = it.skip_space(from, q.end);
            read_weight(t, from, q.end, a.weight);
            // `from` is already past this answer's mark, so the next mark lies further on and the
            // loop moves forward each time round.
            std::size_t next = it.find("=~", from, q.end);
            if (next == std::string::npos) next = q.end;
            a.from = from;
            // Bounded by `next`, so that feedback on a later answer does not cut this one.
            std::size_t feedback = it.find("#", from, next);
            a.to = feedback != std::string::npos ? feedback : next;
            answers.push_back(a);
            at = next;
        }
        return answers;
    }

    bool one_right_answer(const std::vector<answer>& answers, int line) {
        int right = 0, wrong = 0;
        std::string partial;
        for (const answer& a : answers) {
            // Negative weights, used as penalties, count as plainly wrong; anything strictly
            // between 0 and 100 is partial.
            if (a.weight >= 100)
                ++right;
            else if (a.weight <= 0)
                ++wrong;
            else
                partial += (partial.empty() ? "" : ", ") + weight_text(a.weight);
        }
        // Reported ahead of the count, which partial answers are not part of: with weights 50, 50,
        // 0 and 0 the message names the two halves instead of "0 right and 2 wrong".
        if (!partial.empty())
            return skip_item(line, reason::answer_count,
                             "answers worth part of the marks (" + partial + "): the game has one right answer");
        if (right != 1 || wrong < 3)
            return skip_item(line, reason::answer_count,
                             std::to_string(right) + " right and " + std::to_string(wrong) +
                                 " wrong answers; the game asks one right and three or more wrong answers");
        return true;
    }

    void add(const item& it, const parts& q, const std::vector<answer>& answers) {
        const std::string& t = it.text;
        // Gathered over the question and its answers together, then reported at the question's
        // line.
        std::vector<std::string> unknown;
        // A line break inside the source is only a space; an escaped \n is one the author meant.
        auto plain = [&](std::string_view raw) {
            std::string s(trimmed(raw));
            for (char& c : s)
                if (c == '\n') c = ' ';
            // After the line feeds became spaces, so that an escaped \n survives as a real break,
            // and before html_text, so that "&\#233;" is a whole character reference by the time
            // it is decoded.
            s = unescaped(s);
            return q.html ? html_text(s, unknown) : s;
        };
        std::string text = plain(std::string_view(t).substr(q.pos, q.open - q.pos));
        // Without braces `close` is the length of the text, and substr from one past that would
        // throw.
        std::string_view after = q.bare ? std::string_view() : trimmed(std::string_view(t).substr(q.close + 1));
        // A missing-word question: the answers fill the gap.
        if (!after.empty()) text = std::string(trimmed(text)) + " _____ " + plain(after);
        choice_question cq;
        cq.q = {text, q.line, it.column_at(q.pos)};
        for (const answer& a : answers) {
            // Blanks may remain after a weight, as in "%0% Lyon"; the reported position is that of
            // the word.
            std::size_t start = it.skip_space(a.from, a.to);
            cq.answers.push_back({plain(std::string_view(t).substr(a.from, a.to - a.from)), it.line_at(start),
                                  it.column_at(start)});
            // Runs in parallel with cq.answers; one_right_answer has made sure that exactly one
            // entry is true.
            cq.right.push_back(a.weight >= 100);
        }
        for (const std::string& u : unknown)
            problems.push_back({q.line, true, "unknown character reference " + u + " left as it is"});
        builder.add(category_key, category, cq, problems);
    }

    // The question skipped, for why: false.
    bool skip_item(int line, reason why, const std::string& text) {
        problems.push_back(skipped(line, 0, why, text));
        return false;
    }
    bool not_asked(int line, const char* type) {
        return skip_item(line, reason::question_type, std::string(type) + ": the game asks multiple choice");
    }
};

// Undone by `unescaped`: "2+2=4" becomes "2+2\=4" and comes back unchanged. The backslash is
// itself among the specials, so it is doubled.
std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (specials.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

// Gathers lines into an item until something ends it, then has the reader take it. Questions that
// cannot be used become problems, and reading goes on with the next.
pack import_gift(std::string_view bytes, std::vector<problem>& problems) {
    gift_reader r(problems);
    std::vector<std::string_view> lines = split_lines(bytes);
    item it;
    int depth = 0;
    // The item has closed its answers, or given answer lines without braces.
    bool closed = false, bare = false;
    // Clears the state even when no line was gathered, so a stray closing brace cannot leave
    // `depth` negative for the next item.
    auto finish = [&] {
        if (!it.numbers.empty()) r.read(it);
        it = item{};
        depth = 0;
        closed = bare = false;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view l = lines[i];
        // Taken from the position among all lines, comments included, so that problems point at
        // the line an editor shows.
        int number = static_cast<int>(i) + 1;
        // Skipped before anything else, so a comment neither ends an item nor, unlike a blank
        // line, separates two.
        if (is_comment(l)) continue;
        std::string_view t = trimmed(l);
        bool empty = t.empty();
        bool answer_line = !empty && (t[0] == '=' || t[0] == '~' || t[0] == '#');
        // A question needs no blank line before it: a title, or any text
        // after closed answers, starts the next.
        if (depth <= 0 && !empty && !it.numbers.empty() &&
            (closed || t.substr(0, 2) == "::" || (bare && !answer_line)))
            finish();
        // Inside open braces neither a blank line nor a category line ends the item; answers may
        // be spaced out.
        if (depth <= 0 && (empty || is_category(l))) finish();
        if (empty && it.numbers.empty()) continue;
        // Reached with an empty item, as the line above has just read the previous question under
        // the old category. Changing the category earlier would file that question wrongly.
        if (it.numbers.empty() && is_category(l)) {
            std::string_view path = trimmed(trimmed(l).substr(10));
            r.category_key = std::string(path);
            r.category = {category_name(path), number, 0};
            continue;
        }
        if (!it.numbers.empty()) it.text += '\n';
        // Recorded after the line feed was added and before the line itself, so it is the offset
        // of the line's first character.
        it.starts.push_back(it.text.size());
        it.numbers.push_back(number);
        it.text.append(l);
        int before = depth;
        depth += brace_change(l);
        // Covers answers closed on a later line than they were opened, and "Q {=a ~b}" on a single
        // line, where the depth is 0 before and after but a '}' is present.
        if (depth <= 0 && (before > 0 || l.find('}') != std::string_view::npos)) closed = true;
        // An item's first line does not count, since there has been no question yet for it to
        // answer.
        if (before <= 0 && depth <= 0 && answer_line && it.numbers.size() > 1) bare = true;
    }
    // The last question may have no blank line after it.
    finish();
    return r.builder.take(problems);
}

// Needs five lines in each block: the question, the right answer, then three wrong ones.
std::string export_gift(const pack& p) {
    std::string out;
    for (const stage& s : p.stages) {
        std::string path;
        // Doubled so that a slash in the name is not read as a step in a path; category_name turns
        // it back.
        for (char c : s.name) path += c == '/' ? "//" : std::string(1, c);
        out += "$CATEGORY: " + path + "\n\n";
        for (const block& b : s.blocks) {
            const std::string& q = b.lines[0].text;
            // A title keeps a question that starts like a comment from being one.
            if (q.compare(0, 2, "//") == 0) out += "::Q::";
            // A question that itself starts with "[html]" would lose that as markup. The reader
            // takes off one marker, so the one written here goes and the question's own stays.
            if (!q.empty() && q[0] == '[') out += "[plain]";
            // Escaping also breaks up any "::" or "$CATEGORY:" at the start of the question,
            // because the colon is among the specials.
            out += escaped(q) + " {\n";
            out += "=" + escaped(b.lines[1].text) + "\n";
            for (std::size_t w = 2; w < 5; ++w) out += "~" + escaped(b.lines[w].text) + "\n";
            out += "}\n\n";
        }
    }
    return out;
}

namespace {

// Braces of answers and categories; a title line of ours with a brace or two is not enough.
int looks_like_gift(std::string_view bytes) {
    // Counts two kinds of evidence: `gift` for braces, titles and categories, `bare` for complete
    // groups of answer lines without braces. `equal` and `tilde` describe the current run of
    // answer lines and start again at any other line.
    int gift = 0, bare = 0, tilde = 0, equal = 0;
    std::string_view first;
    bool fenced = false;  // Markdown's code, whose braces are no answers
    for (std::string_view raw : split_lines(bytes)) {
        std::string_view l = trimmed(raw);
        if (l.substr(0, 3) == "```") fenced = !fenced;
        // Answer lines without braces: one '=' and three or more '~' after a question.
        bool answer = !l.empty() && (l[0] == '~' || l[0] == '=');
        if (!answer) {
            // The run has ended. One '=' and three '~' in any order make a group; two '=' or just
            // two '~' do not, which keeps ordinary lists out.
            bare += equal == 1 && tilde >= 3;
            equal = tilde = 0;
        } else {
            ++(l[0] == '=' ? equal : tilde);
        }
        if (l.empty() || fenced) continue;
        // A comment may be the first line too, as this comes before comments are passed over.
        if (first.empty()) first = l;
        if (l.substr(0, 2) == "//") continue;
        if (l.substr(0, 10) == "$CATEGORY:" || l.substr(0, 2) == "::") ++gift;
        // An opening brace counts when an answer mark follows it directly or when it ends the
        // line, and a closing one when it stands alone. Braces within a sentence prove nothing.
        if (l.find("{=") != std::string_view::npos || l.find("{~") != std::string_view::npos || l.back() == '{' ||
            (l.front() == '}' && l.size() == 1))
            ++gift;
    }
    // GIFT's own markup before the first question's text ("[html]"), which no JSON starts with.
    std::string_view text = first.substr(0, 2) == "::" ? first.substr(std::min(first.size(), first.find("::", 2) + 2))
                                                        : first;
    for (std::string_view marker : {"[html]", "[markdown]", "[plain]", "[moodle]"})
        if (trimmed(text).substr(0, marker.size()) == marker) return 90;
    // A run that reaches the end of the text has no later line to count it.
    bare += equal == 1 && tilde >= 3;
    // This 55 and the 60 below lie between fair_guess and beats_the_name, so they overrule a
    // file's name only where the name's formats score 0.
    if (gift == 0 && bare > 0) return 55;
    // A first line starting with "# " may be a title of our own source or of Markdown, so three
    // signs are asked there instead of one.
    return gift > 0 && (first.substr(0, 2) != "# " || gift > 2) ? 60 : 0;
}

// Replaces what `out` held. The options and the shape have no bearing on GIFT, so the shape stays
// empty.
void read_gift(std::string_view bytes, const import_options&, pack& out, std::vector<problem>& problems,
               std::string&) {
    out = import_gift(bytes, problems);
}

std::string write_gift(const pack& p, std::vector<problem>&) { return export_gift(p); }

}  // namespace

// `extern` is needed because a const at namespace scope is otherwise private to its file, and the
// table could not link to it. `ours` keeps its default of false, so GIFT is among the formats
// export offers and its packs go through merge_small_stages.
extern const format_info gift_format{"gift", "GIFT", {".gift"}, looks_like_gift, read_gift, write_gift};

/*
 * Reads GIFT text into a pack and writes a pack out as GIFT. import_gift drops comment lines and
 * gathers the lines of each question into an item, which a blank or category line outside braces
 * ends. gift_reader checks the item and passes a question with one right and three wrong answers
 * to the pack builder under the latest category; it reports the others and leaves them out. Items
 * keep their escapes until the parts are cut out, since unescaping sooner would turn an escaped
 * brace into a real one. export_gift escapes the same characters that the reader unescapes.
 */
#include "tools/pack/gift.h"

#include <algorithm>
#include <cctype>

#include "tools/pack/html_entities.h"
#include "tools/pack/import.h"

namespace {

// Shared by unescaped and escaped: a character added here is both written with a backslash and
// read back without it.
constexpr std::string_view specials = "~=#{}:\\";

bool is_comment(std::string_view line) { return trimmed(line).substr(0, 2) == "//"; }

bool is_category(std::string_view line) { return trimmed(line).substr(0, 10) == "$CATEGORY:"; }

// Braces opened and not yet closed by `line`, escapes aside.
int brace_change(std::string_view line) {
    // Can be negative when a line closes more than it opens; import_gift adds the results up over
    // the lines of an item.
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
    // "Music/Bands/AC//DC" gives "AC/DC": a single slash clears what was gathered, a double one
    // adds a slash. A slash at the very end is ignored, so "Music/" gives "Music" and not an empty
    // name.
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

std::string unescaped(std::string_view s) {
    // A backslash before any other character stays, as does one at the end: "\=" becomes "=", but
    // "\q" is left as it is. Taking both characters of a pair at once makes "\\n" a backslash and
    // an n, not a line break.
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

// Text with its tags taken out and its character references decoded.
std::string from_html(const std::string& s, std::vector<std::string>& unknown) {
    // Tags go before the references are decoded, so "&lt;b&gt;" ends as the visible text "<b>" and
    // is not taken for a tag. A '<' with no '>' after it is kept as text.
    std::string plain;
    std::size_t at = 0;
    while (at < s.size()) {
        if (s[at] == '<') {
            std::size_t end = s.find('>', at);
            if (end != std::string::npos) {
                std::string tag;
                // The name ends at the first character that is neither a letter nor a slash, so
                // "<br/>", "</p>" and "<div class=x>" give br, p and div.
                for (std::size_t i = at + 1; i < end && (std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '/');
                     ++i)
                    if (s[i] != '/') tag += static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
                // These tags separate words on the page: "one<br>two" must become "one two", not
                // "onetwo". Others, such as "<b>", vanish without a space.
                if (tag == "br" || tag == "p" || tag == "div" || tag == "li") plain += ' ';
                at = end + 1;
                continue;
            }
        }
        plain += s[at++];
    }
    return decode_entities(plain, unknown);
}

// `starts` and `numbers` run in parallel, one entry a line. The numbers are stored because comment
// lines are left out of the text, so counting line feeds would give wrong file lines.
struct item {
    std::string text;                 // its lines joined by line feeds
    std::vector<std::size_t> starts;  // where each line starts in `text`
    std::vector<int> numbers;         // and its number in the file

    int line_at(std::size_t offset) const {
        std::size_t i =
            static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
        return numbers[i == 0 ? 0 : i - 1];
    }

    // The first of `chars` from `from` up to `to` that no backslash escapes.
    std::size_t find(std::string_view chars, std::size_t from, std::size_t to = std::string::npos) const {
        // The default `to` is npos, which the min cuts to the text's length. `from` must not lie
        // between a backslash and its character, or that character would count as unescaped.
        for (std::size_t i = from; i < std::min(to, text.size()); ++i) {
            if (text[i] == '\\')
                ++i;
            else if (chars.find(text[i]) != std::string_view::npos)
                return i;
        }
        return std::string::npos;
    }
    std::size_t find_pair(char c, std::size_t from) const {
        // Only the first of the two needs the escape check: the second follows `c` itself, not a
        // backslash.
        for (std::size_t i = find(std::string_view(&c, 1), from); i != std::string::npos;
             i = find(std::string_view(&c, 1), i + 1))
            if (i + 1 < text.size() && text[i + 1] == c) return i;
        return std::string::npos;
    }
    std::size_t skip_space(std::size_t from, std::size_t to) const {
        while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
        return from;
    }
};

struct answer {
    bool right = false;
    std::size_t from = 0, to = 0;  // its text in the item, feedback aside
};

// Needs a leading pair of percent signs with just digits, dots or minus signs between: "%50%Paris"
// and "%-33.3%Rome" are weighted, "50% of them" is not.
bool weighted(std::string_view s) {
    s = trimmed(s);
    if (s.empty() || s[0] != '%') return false;
    std::size_t end = s.find('%', 1);
    return end != std::string_view::npos &&
           std::all_of(s.begin() + 1, s.begin() + static_cast<std::ptrdiff_t>(end),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-'; });
}

// Lives for one import. The category set by import_gift applies to each question read after it,
// until the next category line. `problems` is a reference, so the caller's list must outlive the
// reader.
class gift_reader {
public:
    std::vector<problem>& problems;
    pack_builder builder;
    std::string category_key;
    imported_text category{"", 0, 0};

    explicit gift_reader(std::vector<problem>& p) : problems(p) {}

    // A warning, for questions that are sound GIFT but do not fit the game. Titles and braces left
    // open are reported as errors instead.
    void skip(int line, const std::string& why) {
        problems.push_back(
            {line, true, "question skipped: " + why + "; the game asks one right and three wrong answers"});
    }

    // The checks run from the outside in: title, braces, kind of question, then the answers. Each
    // one that fails reports and returns, so the builder sees complete questions only.
    void read(const item& it) {
        const std::string& t = it.text;
        std::size_t pos = it.skip_space(0, t.size());
        int line = it.line_at(pos);
        if (t.compare(pos, 2, "::") == 0) {
            std::size_t end = it.find_pair(':', pos + 2);
            if (end == std::string::npos) {
                problems.push_back({line, false, "question title not closed with '::': question skipped"});
                return;
            }
            pos = it.skip_space(end + 2, t.size());
        }
        std::size_t open = it.find("{", pos);
        if (open == std::string::npos) {
            skip(line, "no answers in braces (a description?)");
            return;
        }
        std::size_t close = it.find("}", open + 1);
        if (close == std::string::npos) {
            problems.push_back({it.line_at(open), false, "answers not closed with '}': question skipped"});
            return;
        }
        // In a missing-word question the sentence goes on after the answers, and the game has no
        // place for the gap.
        if (!trimmed(std::string_view(t).substr(close + 1)).empty()) {
            skip(line, "text after the closing brace (a missing-word question)");
            return;
        }
        std::size_t end = close;
        std::size_t general = it.find_pair('#', open + 1);
        if (general != std::string::npos && general < close) {
            // "####" starts the general feedback, but an answer's own "#" may be the first of it.
            end = general;
        }
        std::size_t first = it.skip_space(open + 1, end);
        // Measured up to the general feedback, so braces that hold nothing but "####" and feedback
        // count as having no answers.
        std::string_view inside = trimmed(std::string_view(t).substr(open + 1, end - open - 1));
        if (inside.empty()) {
            skip(line, "no answers (an essay question)");
            return;
        }
        if (t[first] == '#') {
            skip(line, "a numerical question");
            return;
        }
        if (t[first] != '=' && t[first] != '~') {
            // Feedback after '#' is cut off before comparing, so "{TRUE#Well done}" is still seen
            // as true/false.
            std::string word(inside.substr(0, std::min(inside.find('#'), inside.size())));
            word = std::string(trimmed(word));
            for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (word == "T" || word == "F" || word == "TRUE" || word == "FALSE")
                skip(line, "a true/false question");
            else
                skip(line, "text before the first answer: answers start with '=' or '~'");
            return;
        }
        std::vector<answer> answers;
        for (std::size_t at = first; at < end;) {
            // Searching starts one past the answer's own marker. In "=Paris#Yes ~Rome" the first
            // answer runs to the '~', and its text stops at the '#', giving "Paris " and then
            // "Rome".
            std::size_t next = it.find("=~", at + 1, end);
            if (next == std::string::npos || next > end) next = end;
            answer a;
            a.right = t[at] == '=';
            a.from = at + 1;
            std::size_t feedback = it.find("#", a.from, next);
            a.to = feedback != std::string::npos && feedback < next ? feedback : next;
            answers.push_back(a);
            at = next;
        }
        int right = 0, wrong = 0;
        bool weights = false, matching = false;
        for (const answer& a : answers) {
            (a.right ? right : wrong) += 1;
            std::string_view text = std::string_view(t).substr(a.from, a.to - a.from);
            weights = weights || weighted(text);
            // Looks at the answer's text without its feedback, so an arrow in feedback does not
            // make it a matching question; an escaped character is passed over.
            for (std::size_t i = a.from; i + 1 < a.to; ++i) {
                if (t[i] == '\\')
                    ++i;
                else if (t[i] == '-' && t[i + 1] == '>')
                    matching = true;
            }
        }
        // Weights and arrows are tested before the counts, so that the message names the kind of
        // question rather than an odd number of answers.
        if (weights) return skip(line, "answers with weights (~%50%...)");
        if (matching) return skip(line, "a matching question (->)");
        if (wrong == 0)
            return skip(line, right == 1 ? "a short-answer question"
                                         : "a short-answer question with " + std::to_string(right) + " answers");
        // The loop that fills iq.wrong relies on this: exactly three wrong answers reach it.
        if (right != 1 || wrong != 3)
            return skip(line, std::to_string(right) + " right and " + std::to_string(wrong) + " wrong answers");

        std::string q = std::string(trimmed(unescaped(std::string_view(t).substr(pos, open - pos))));
        bool html = false;
        // One marker at most is taken off, and only [html] changes how the text is read. It holds
        // for the answers too, which carry no marker check of their own.
        for (const char* marker : {"[html]", "[moodle]", "[plain]", "[markdown]"})
            if (q.compare(0, std::string_view(marker).size(), marker) == 0) {
                html = std::string_view(marker) == "[html]";
                q.erase(0, std::string_view(marker).size());
                break;
            }
        std::vector<std::string> unknown;
        auto text_of = [&](const answer& a) {
            // Skips the space after the marker before asking for the line, so an answer whose text
            // begins on the line below its '=' or '~' is reported there.
            std::size_t from = it.skip_space(a.from, a.to);
            std::string s = unescaped(trimmed(std::string_view(t).substr(from, a.to - from)));
            return imported_text{html ? from_html(s, unknown) : s, it.line_at(from), 0};
        };
        imported_question iq;
        iq.q = {html ? from_html(q, unknown) : q, line, 0};
        int w = 0;
        for (const answer& a : answers) {
            if (a.right)
                iq.correct = text_of(a);
            else
                iq.wrong[w++] = text_of(a);
        }
        for (const std::string& u : unknown)
            problems.push_back({line, true, "unknown character reference " + u + " left as it is"});
        builder.add(category_key, category, iq, problems);
    }
};

std::string escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (specials.find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

// Keeps one open item and its brace depth. Blank lines inside braces belong to the item, so
// answers may be spaced out.
pack import_gift(std::string_view bytes, std::vector<problem>& problems) {
    gift_reader r(problems);
    std::vector<std::string_view> lines = split_lines(bytes);
    item it;
    int depth = 0;
    auto finish = [&] {
        if (!it.numbers.empty()) r.read(it);
        it = item{};
        depth = 0;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view l = lines[i];
        int number = static_cast<int>(i) + 1;
        if (is_comment(l)) continue;
        bool empty = trimmed(l).empty();
        // `<= 0` and not `== 0`: a stray '}' makes the depth negative, and the next blank line
        // must still end the question.
        if (depth <= 0 && (empty || is_category(l))) finish();
        if (empty && it.numbers.empty()) continue;
        if (it.numbers.empty() && is_category(l)) {
            std::string_view path = trimmed(trimmed(l).substr(10));
            // The whole path is the key and its last part the name, so "Art/History" and
            // "World/History" have different keys though both are called "History".
            r.category_key = std::string(path);
            r.category = {category_name(path), number, 0};
            continue;
        }
        // The line feed goes in before the start is noted, so each start points at the line's
        // first character.
        if (!it.numbers.empty()) it.text += '\n';
        it.starts.push_back(it.text.size());
        it.numbers.push_back(number);
        it.text.append(l);
        depth += brace_change(l);
    }
    // The last question may have no blank line after it.
    finish();
    return r.builder.p;
}

// Expects at least five lines in each block: the question, the right answer, then the three wrong
// ones.
std::string export_gift(const pack& p) {
    std::string out;
    for (const stage& s : p.stages) {
        std::string path;
        // Doubled so that category_name reads it back as part of the name and not as a new level.
        for (char c : s.name) path += c == '/' ? "//" : std::string(1, c);
        out += "$CATEGORY: " + path + "\n\n";
        for (const block& b : s.blocks) {
            const std::string& q = b.lines[0].text;
            // A title keeps a question that starts like a comment from being one.
            if (q.compare(0, 2, "//") == 0) out += "::Q::";
            // The reader strips one marker, so a question that really starts with "[html]" is
            // written "[plain][html]..." and comes back whole, as plain text.
            if (!q.empty() && q[0] == '[') out += "[plain]";
            out += escaped(q) + " {\n";
            out += "=" + escaped(b.lines[1].text) + "\n";
            for (std::size_t w = 2; w < 5; ++w) out += "~" + escaped(b.lines[w].text) + "\n";
            out += "}\n\n";
        }
    }
    return out;
}

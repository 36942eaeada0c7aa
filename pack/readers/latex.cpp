// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Quizzes in LaTeX: the exam class (\question, \choice, \CorrectChoice in a
// choices environment), or a list of questions each with a list of choices
// (enumerate, itemize), the right one in \textbf, \underline or marked by a
// macro that it alone carries. The questions go to the labelled text reader
// as lines, a choice's marks told by its markup; \section names the stage.
#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "pack/readers/formats.h"
#include "pack/readers/labelled_text.h"

namespace {

// A \begin whose name is not in this set stays ordinary text, yet a listed environment inside it
// is still found, because the scan moves on one character at a time.
const std::set<std::string> list_environments = {"enumerate", "itemize", "description", "questions", "choices",
                                                 "oneparchoices", "checkboxes", "oneparcheckboxes"};
// Macros that only set text apart.
const std::set<std::string> formatting = {"textbf", "textit", "emph", "underline", "texttt", "textsc", "textrm",
                                          "textsf", "mbox", "text", "bf", "it", "em", "small", "large", "centering",
                                          "noindent", "hfill", "quad", "qquad", "vspace", "hspace", "newline",
                                          "par", "label", "ref", "cite", "footnote", "uline"};

// item holds pointers to list and list holds items by value, so one of the two has to be declared
// ahead.
struct list;

// The unique_ptr members make an item move-only, so the tree is moved or passed by reference and
// never copied.
struct item {
    std::string raw;  // its text before any list inside it
    int line = 0;
    bool correct = false;  // \CorrectChoice
    // Kept apart from raw, so a mark such as \item[\checkmark] can be recognised without entering
    // the choice's text. An option such as "a)" is not written out, since line_writer makes its
    // own labels.
    std::string option;    // \item[...]
    std::vector<std::unique_ptr<list>> lists;
};

// Items stay in source order, and line_writer takes each choice's letter from its position here.
struct list {
    std::vector<item> items;
};

// A section's name or a run of text between lists, in document order.
struct event {
    // raw carries the text or the section's name and is empty for a list; l is set only for a
    // list.
    enum { text, section, lists } kind = text;
    std::string raw;
    int line = 0;
    std::unique_ptr<list> l;
};

// Turns the source into events with one cursor, at, shared by all the methods. The matching
// methods (begins_list, ends, section, item_start) move it past what they recognise and leave it
// in place when they return false, so they can be tried one after another at the same position.
class latex_parser {
public:
    explicit latex_parser(std::string_view bytes) : s(without_comments(bytes)) {}

    std::vector<event> parse() {
        std::vector<event> out;
        // The preamble is skipped: 16 is the length of "\begin{document}". A fragment without that
        // line is read from its start.
        std::size_t body = s.find("\\begin{document}");
        at = body == std::string::npos ? 0 : body + 16;
        std::string text;
        int text_line = line_at(at);
        while (at < s.size()) {
            std::string env;
            if (begins_list(env)) {
                // Pushed even when the text is empty. read_latex replaces its pending question at
                // each text event, so a list can't pick up words from before an earlier list or
                // heading.
                out.push_back({event::text, text, text_line, nullptr});
                text.clear();
                event e{event::lists, "", line_at(at), nullptr};
                e.l = parse_list(env);
                out.push_back(std::move(e));
                text_line = line_at(at);
                continue;
            }
            if (std::string name; section(name)) {
                out.push_back({event::text, text, text_line, nullptr});
                text.clear();
                out.push_back({event::section, name, line_at(at), nullptr});
                text_line = line_at(at);
                continue;
            }
            if (s.compare(at, 14, "\\end{document}") == 0) break;
            // Text, and an exam's \question outside its environment starts a new one.
            text += s[at++];
        }
        out.push_back({event::text, text, text_line, nullptr});
        return out;
    }

private:
    // Comments are already gone from this copy, and every offset, at included, refers to it and
    // not to the caller's bytes.
    std::string s;
    std::size_t at = 0;
    std::vector<std::size_t> line_starts;

    static std::string without_comments(std::string_view b) {
        std::string out;
        bool comment = false;
        for (std::size_t i = 0; i < b.size(); ++i) {
            char c = b[i];
            // The newline that ends a comment is kept, so line numbers counted in the stripped
            // copy still match the source. In "50\% off" the backslash before the percent sign
            // keeps it as text.
            if (c == '\n') comment = false;
            if (comment) continue;
            if (c == '%' && (i == 0 || b[i - 1] != '\\')) {
                comment = true;
                continue;
            }
            out += c;
        }
        return out;
    }

    int line_at(std::size_t offset) {
        // The table of line starts is built once, on the first call, and stays valid because s
        // doesn't change afterwards.
        if (line_starts.empty()) {
            line_starts.push_back(0);
            for (std::size_t i = 0; i < s.size(); ++i)
                if (s[i] == '\n') line_starts.push_back(i + 1);
        }
        return static_cast<int>(std::upper_bound(line_starts.begin(), line_starts.end(), offset) - line_starts.begin());
    }

    // "\begin{enumerate}" (and its options) at `at`.
    bool begins_list(std::string& env) {
        if (s.compare(at, 7, "\\begin{") != 0) return false;
        std::size_t close = s.find('}', at + 7);
        if (close == std::string::npos) return false;
        env = s.substr(at + 7, close - at - 7);
        if (!list_environments.count(env)) return false;
        at = close + 1;
        // Options such as "[label=\alph*)]" must go before items are read, or they would be taken
        // for text.
        skip_options();
        return true;
    }

    bool ends(const std::string& env) {
        std::string end = "\\end{" + env + "}";
        if (s.compare(at, end.size(), end) != 0) return false;
        at += end.size();
        return true;
    }

    void skip_options() {
        // A separate position looks ahead, so whitespace is consumed only when a bracketed option
        // follows it.
        std::size_t p = at;
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p]))) ++p;
        if (p < s.size() && s[p] == '[') {
            std::size_t close = s.find(']', p);
            if (close != std::string::npos) at = close + 1;
        }
    }

    bool section(std::string& name) {
        // Each entry includes its opening brace, so "\section{" can't match the starred form, and
        // the name starts right after the match.
        for (std::string_view cmd : {"\\section*{", "\\section{", "\\subsection*{", "\\subsection{"}) {
            if (s.compare(at, cmd.size(), cmd) != 0) continue;
            std::size_t from = at + cmd.size(), depth = 1, p = from;
            // Counting braces lets a name hold groups of its own: "\section{A {\bf B}}" gives "A
            // {\bf B}". p stops one past the closing brace, hence the 1 taken off below.
            for (; p < s.size() && depth > 0; ++p) depth += s[p] == '{' ? 1 : s[p] == '}' ? -1 : 0;
            name = s.substr(from, p - from - 1);
            at = p;
            return true;
        }
        return false;
    }

    // An item's start: \item, \question, \choice, \CorrectChoice (not \items, \choices).
    bool item_start(bool& correct) {
        for (std::string_view cmd : {"\\item", "\\question", "\\choice", "\\CorrectChoice"}) {
            if (s.compare(at, cmd.size(), cmd) != 0) continue;
            std::size_t after = at + cmd.size();
            if (after < s.size() && std::isalpha(static_cast<unsigned char>(s[after]))) continue;
            correct = cmd == "\\CorrectChoice";
            at = after;
            return true;
        }
        return false;
    }

    // Called with the cursor just past the opening of env, and reads up to its matching \end or
    // the end of the source. Inner lists are read by recursion, which consumes their own \end, so
    // an inner enumerate can't close an outer one.
    std::unique_ptr<list> parse_list(const std::string& env) {
        auto l = std::make_unique<list>();
        item* current = nullptr;
        while (at < s.size()) {
            if (ends(env)) break;
            std::string inner;
            if (begins_list(inner)) {
                auto sub = parse_list(inner);
                // A list before the first item belongs to no question and is dropped, but it still
                // had to be parsed to move the cursor past it.
                if (current) current->lists.push_back(std::move(sub));
                continue;
            }
            bool correct = false;
            if (item_start(correct)) {
                l->items.push_back({});
                // The pointer goes into a vector that may reallocate when it grows, so it is taken
                // again after every push_back.
                current = &l->items.back();
                current->line = line_at(at);
                current->correct = correct;
                std::size_t p = at;
                while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
                if (p < s.size() && s[p] == '[') {
                    std::size_t close = s.find(']', p);
                    if (close != std::string::npos) {
                        current->option = s.substr(p + 1, close - p - 1);
                        at = close + 1;
                    }
                }
                continue;
            }
            // Only text between an item's start and its first inner list is kept, so raw is the
            // question alone. Text before the first item, or after an inner list, is passed over.
            if (current && current->lists.empty()) current->raw += s[at];
            ++at;
        }
        return l;
    }
};

// The text of a run of LaTeX: formatting macros unwrapped, escapes and quotes made plain.
std::string plain_text(std::string_view raw) {
    // Works in two passes: the first resolves macros, escapes and quotes, the second squeezes the
    // spaces this leaves. "50\% of  \textbf{all}" becomes "50% of all".
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\\') {
            if (i + 1 < raw.size() && std::string_view("&%$#_{}").find(raw[i + 1]) != std::string_view::npos) {
                out += raw[++i];
                continue;
            }
            if (i + 1 < raw.size() && raw[i + 1] == '\\') {
                out += ' ';
                ++i;
                continue;
            }
            // The name is the run of letters after the backslash. A formatting macro loses only
            // its name here; its braces are dropped further down, so the argument stays as text.
            // With no letters, just the backslash goes and the next character is read as usual.
            std::size_t end = i + 1;
            while (end < raw.size() && std::isalpha(static_cast<unsigned char>(raw[end]))) ++end;
            std::string name(raw.substr(i + 1, end - i - 1));
            if (formatting.count(name) || name.empty()) {
                i = end - 1;
                continue;
            }
            // Another macro stays as written, for the markup check to name.
            out += raw.substr(i, end - i);
            i = end - 1;
            continue;
        }
        if (c == '{' || c == '}') continue;
        if (c == '~' || c == '\n' || c == '\t') c = ' ';
        // One or two backquotes, or two apostrophes, become one double quote. A lone apostrophe is
        // kept, as in "don't".
        if (c == '`' || (c == '\'' && i + 1 < raw.size() && raw[i + 1] == '\'')) {
            if (i + 1 < raw.size() && raw[i + 1] == c) ++i;
            out += '"';
            continue;
        }
        out += c;
    }
    // A space is added only after a character that isn't one, so leading spaces vanish and runs
    // shrink to one; trimmed then takes off the last.
    std::string spaced;
    for (char c : out)
        if (c != ' ' || (!spaced.empty() && spaced.back() != ' ')) spaced += c;
    return std::string(trimmed(spaced));
}

// The first macro of a choice that only sets it apart: "\correct", "\checkmark".
std::string leading_macro(const item& it) {
    // A non-empty option is looked at instead of the text, so "\item[\checkmark] Paris" gives
    // "checkmark". The result is empty when no macro leads or when it is a formatting one.
    std::string_view t = trimmed(it.option.empty() ? std::string_view(it.raw) : std::string_view(it.option));
    if (t.empty() || t[0] != '\\') return "";
    std::size_t end = 1;
    while (end < t.size() && std::isalpha(static_cast<unsigned char>(t[end]))) ++end;
    std::string name(t.substr(1, end - 1));
    return formatting.count(name) ? "" : name;
}

// Markup counts only where the choice opens with it, as in "\textbf{Paris}"; a bold word further
// in leaves no mark. \CorrectChoice is passed on as a tick.
unsigned marks_of(const item& it) {
    std::string_view t = trimmed(it.raw);
    unsigned m = it.correct ? unsigned(mark_tick) : 0u;
    if (t.substr(0, 8) == "\\textbf{" || t.substr(0, 5) == "\\bf " || t.substr(0, 4) == "{\\bf") m |= mark_bold;
    if (t.substr(0, 11) == "\\underline{" || t.substr(0, 6) == "\\uline") m |= mark_underline;
    return m;
}

// Flattens the tree of lists into the lines the labelled text reader expects: a question, its
// labelled choices, then an empty line.
class line_writer {
public:
    std::vector<marked_line> lines;

    void choices(const list& l, const std::string& question, int question_line) {
        // Without question text or without items there is nothing to ask, so nothing is written.
        if (trimmed(question).empty() || l.items.empty()) return;
        lines.push_back({{question_line, question, 0}, "", 0});
        std::map<std::string, int> macros;
        // All choices are counted before any is written, because a macro tells the right answer
        // only if one choice alone has it. With "\correct" on one of four its count is 1 and that
        // choice is ticked; a macro leading all four counts 4 and ticks none.
        for (const item& it : l.items) ++macros[leading_macro(it)];
        for (std::size_t i = 0; i < l.items.size(); ++i) {
            const item& it = l.items[i];
            unsigned m = marks_of(it);
            std::string macro = leading_macro(it);
            std::string text = it.raw;
            if (!macro.empty() && macros[macro] == 1) {
                m |= mark_tick;
                // Cuts the backslash and the name: "\correct Paris" loses 8 characters and leaves
                // " Paris", whose space plain_text removes. A macro found in the option was never
                // in the text, so nothing is cut then.
                if (it.option.empty()) text = std::string(trimmed(it.raw)).substr(macro.size() + 1);
            }
            // The letter follows the position, so the first choice is "a)" and the third "c)". The
            // cap at 25 keeps later ones at "z)" instead of running past the alphabet.
            std::string label = std::string(1, static_cast<char>('a' + std::min<std::size_t>(i, 25))) + ")";
            lines.push_back({{it.line, plain_text(text), 0}, label, m});
        }
        lines.push_back({{0, "", 0}, "", 0});
    }

    // A list of questions, each with its choices in a list of its own; or a
    // list of choices to the question before it.
    void walk(const list& l, const std::string& question, int question_line) {
        // One item with an inner list is enough to make this a list of questions; items without
        // one then write nothing. Recursion goes down to the innermost lists, so the question is
        // always the item directly around the choices.
        bool nested = std::any_of(l.items.begin(), l.items.end(), [](const item& it) { return !it.lists.empty(); });
        if (!nested) return choices(l, question, question_line);
        for (const item& it : l.items)
            for (const auto& sub : it.lists) walk(*sub, plain_text(it.raw), it.line);
    }
};

void read_latex(std::string_view bytes, const import_options& options, pack& out, std::vector<problem>& problems,
                std::string& shape) {
    latex_parser parser(bytes);
    std::vector<event> events = parser.parse();
    line_writer w;
    std::string pending;
    int pending_line = 0;
    for (const event& e : events) {
        if (e.kind == event::text) {
            // The last paragraph before a list is its question.
            std::string t = e.raw;
            // "Intro.\n\nWhat is 2+2?\n" leaves "What is 2+2?". When only blank space follows the
            // last empty line, the whole run is kept.
            std::size_t para = t.rfind("\n\n");
            if (para != std::string::npos && !trimmed(std::string_view(t).substr(para)).empty()) t = t.substr(para);
            pending = plain_text(t);
            pending_line = e.line;
        } else if (e.kind == event::section) {
            // Sections and subsections both become the same kind of heading line, followed by an
            // empty one to part it from the next question.
            w.lines.push_back({{e.line, "## " + plain_text(e.raw), 0}, "", 0});
            w.lines.push_back({{0, "", 0}, "", 0});
        } else {
            w.walk(*e.l, pending, pending_line);
            pending.clear();
        }
    }
    read_labelled_lines(w.lines, "LaTeX", options, out, problems, shape);
}

int looks_like_latex(std::string_view bytes) {
    // Only the first 64 KiB are searched, which bounds the work on a large file.
    std::string_view head = bytes.substr(0, 1 << 16);
    bool lists = head.find("\\begin{enumerate}") != std::string_view::npos ||
                 head.find("\\begin{itemize}") != std::string_view::npos ||
                 head.find("\\begin{choices}") != std::string_view::npos ||
                 head.find("\\begin{questions}") != std::string_view::npos;
    bool items = head.find("\\item") != std::string_view::npos || head.find("\\choice") != std::string_view::npos ||
                 head.find("\\CorrectChoice") != std::string_view::npos;
    // Both a list environment and an item macro are required, so a LaTeX article without lists
    // scores 0.
    return lists && items ? 75 : 0;
}

}  // namespace

// A const at namespace scope has internal linkage by default; extern lets other source files refer
// to this object, and through it to the two functions in the unnamed namespace.
extern const format_info latex_format{"latex", "LaTeX", {".tex"}, looks_like_latex, read_latex};

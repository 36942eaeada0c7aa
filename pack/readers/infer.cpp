// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/infer.h"

#include <algorithm>
#include <functional>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "pack/readers/choices.h"
#include "pack/text/html_text.h"

namespace {

using json::value;
using path = std::vector<std::string>;

// Fields inside a record are looked for this deep (Moodle's answers sit at
// plugin.answers.answer).
constexpr std::size_t field_depth = 3;
// A set's fields are weighed in readings, the most common first, up to this
// many: records of keys all their own cost no more than others.
constexpr std::size_t most_fields = 48;
// Record sets deeper than this are not looked at.
constexpr int tree_depth = 16;

// The keys with dots between them, {"plugin", "answers"} as "plugin.answers". It is the form in
// which --map names are compared and fields are shown to the user.
std::string joined(const path& p) {
    std::string s;
    for (const std::string& k : p) s += (s.empty() ? "" : ".") + k;
    return s;
}

// An empty path gives the value itself, not null, so callers test for an unset answer or stage
// path before they ask. The result points into the parsed tree.
const value* at(const value& v, const path& p) {
    const value* here = &v;
    for (const std::string& k : p) {
        here = here->get(k);
        if (!here) return nullptr;
    }
    return here;
}

// Numbers count as texts, so a list of years written as bare JSON numbers can still be a list of
// choices.
bool is_text(const value* v) { return v && (v->kind == value::string || v->kind == value::number); }

std::string text_of(const value& v) {
    if (v.kind == value::string) return v.s;
    if (v.kind == value::number) {
        char s[32];
        // This format gives 4 as "4", without trailing zeros, so a numeric answer can equal a
        // choice written as the text "4".
        std::snprintf(s, sizeof s, "%.15g", v.n);
        return s;
    }
    return "";
}

// Lower case goes byte by byte: in the C locale, letters beyond ASCII keep their case. The cast
// matters because tolower is undefined for a negative char.
std::string folded(std::string_view s) {
    std::string out(trimmed(s));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// At most three digits, so an answer given as the text "1912" is compared with the choices but not
// tried as an index.
bool digits(std::string_view s) {
    return !s.empty() && s.size() <= 3 &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// A number written as text ("1.0000000", "0"), as XML and CSV give them.
bool number_in(const value& v, double& n) {
    if (v.kind == value::number) {
        n = v.n;
        return true;
    }
    if (v.kind != value::string) return false;
    std::string s(trimmed(v.s));
    // Without the test for an empty text, strtod would stop at the terminator at once and the text
    // would pass as 0.
    if (s.empty() || s.size() > 24) return false;
    char* end = nullptr;
    n = std::strtod(s.c_str(), &end);
    // The whole text must be used up, so "3 moons" is no number, and isfinite turns away the "inf"
    // and "nan" that strtod takes. Exponents pass: "1e3" is 1000.
    return end && *end == 0 && std::isfinite(n);
}

// A bare label: one letter or digit, perhaps with its mark ("A", "b)", "3.").
bool bare_label(std::string_view s) {
    s = trimmed(s);
    // The mark is dropped only from a text of two bytes, so "b)" is a label while "10" and "10."
    // are not.
    if (s.size() == 2 && (s[1] == ')' || s[1] == '.' || s[1] == ':')) s = s.substr(0, 1);
    return s.size() == 1 && std::isalnum(static_cast<unsigned char>(s[0]));
}

// 1 for a value that marks a choice right, 0 for one that marks it wrong, -1 for neither.
int flag_of(const value* v) {
    // A missing flag counts as unset, so files that mark only the right choice can be read.
    if (!v) return 0;
    if (v->kind == value::boolean) return v->b;
    double n = 0;
    // "1.0000000" and 100 are right, 0 and -0.25 wrong. A part mark such as 0.5 is neither, and in
    // read_record one such choice makes the record unreadable.
    if (number_in(*v, n)) return n > 0.99 ? 1 : n <= 0 ? 0 : -1;
    if (v->kind != value::string) return -1;
    static const std::set<std::string> yes = {"true", "yes", "y", "x", "ja", "si", "s\xc3\xad", "oui", "vrai",
                                              "evet", "tak", "ano", "waar", "wahr", "richtig", "correct", "right",
                                              "dung", "\xc4\x91\xc3\xba" "ng", "do\xc4\x9fru", "prawda", "pravda"};
    static const std::set<std::string> no = {"false", "no", "n", "nein", "non", "faux", "hay\xc4\xb1r", "nie",
                                             "ne", "onwaar", "falsch", "wrong", "sai", "yanl\xc4\xb1\xc5\x9f",
                                             "fa\xc5\x82sz", "nepravda", ""};
    // The text is folded before the lookup, so entries in both sets must be in lower case.
    std::string s = folded(v->s);
    return yes.count(s) ? 1 : no.count(s) ? 0 : -1;
}

// How much a record's text reads as a question: a question mark at its end
// (or an opening one) above all, then words; length a little.
double question_likeness(std::string_view s) {
    s = trimmed(s);
    if (s.empty()) return 0;
    auto ends = [&](std::string_view mark) { return s.size() >= mark.size() && s.substr(s.size() - mark.size()) == mark; };
    // Length gives at most 2, reached at 120 bytes, so without a question mark a text scores 3.5
    // at best, below the 4 that a closing mark brings. "Which planet is known as the Red Planet?"
    // has 40 bytes and scores 0.67 + 4 + 1 + 0.5 = 6.17; "Mars" scores about 0.57.
    double score = std::min<double>(static_cast<double>(s.size()), 120) / 60;
    if (ends("?") || ends("\xef\xbc\x9f") || ends("\xd8\x9f") || s.substr(0, 2) == "\xc2\xbf")
        score += 4;
    else if (s.find('?') != std::string_view::npos)
        score += 1;
    if (std::count(s.begin(), s.end(), ' ') >= 2) score += 1;
    if (s.find('\n') == std::string_view::npos) score += 0.5;
    return score;
}

// ---- record sets ----------------------------------------------------------

struct record {
    // Borrowed from the parsed tree, as is stage_at, so the tree must outlive the record sets.
    // stage_at is null when no group names the record.
    const value* v;
    std::string stage;  // the group above it, or ""
    const value* stage_at;
    std::string at;  // "questions[17]": the record's place, for the findings
};

// Records meet in one set when their places differ only in list indexes or in the names of groups;
// `where` has those replaced by "*", while record::at keeps them. A set is created only together
// with its first record, so records.front() is there to use.
struct record_set {
    std::string where;  // "levels[*].questions[*]"
    int depth = 0;
    std::vector<record> records;
};

// A key that reads as a group's title rather than a container's name.
bool title_like(std::string_view k) {
    // "questions" reads as a container, "Science" or "world history" as a title. A byte beyond
    // ASCII is enough for a title.
    for (char c : k)
        if (c == ' ' || static_cast<unsigned char>(c) >= 0x80 || std::isupper(static_cast<unsigned char>(c))) return true;
    return false;
}

bool container(const value& v) { return v.kind == value::array || v.kind == value::object; }

// The first text of an object that names it: short, with a letter, not a number.
const value* own_title(const value& o) {
    // The order of the members decides: the first string that fits wins. Texts that are wholly
    // numbers, such as "2024", are passed over.
    for (const json::member& m : o.members) {
        if (m.second.kind != value::string) continue;
        std::string_view s = trimmed(m.second.s);
        double n;
        if (s.empty() || s.size() > 80 || number_in(m.second, n)) continue;
        if (std::none_of(s.begin(), s.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || (c & 0x80); }))
            continue;
        return &m.second;
    }
    return nullptr;
}

// Walks the tree and files each object it reaches under its place, choice objects and headers too;
// best_reading later tells which set holds questions. In {"levels": [{"name": "Easy", "questions":
// [{...}]}]} the inner object lands in "levels[*].questions[*]" with the stage "Easy" and the
// place "levels[0].questions[0]".
void gather(const value& v, const std::string& where, int depth, const std::string& stage, const value* stage_at,
            std::map<std::string, record_set>& sets, const std::string& at = "") {
    // Lists and objects both add a level, so this bounds the recursion on a deeply nested file.
    if (depth > tree_depth) return;
    if (v.kind == value::array) {
        for (std::size_t i = 0; i < v.items.size(); ++i)
            gather(v.items[i], where + "[*]", depth + 1, stage, stage_at, sets, at + "[" + std::to_string(i) + "]");
        return;
    }
    if (v.kind != value::object) return;
    record_set& s = sets[where];
    if (s.records.empty()) {
        s.where = where;
        s.depth = depth;
    }
    s.records.push_back({&v, stage, stage_at, at});
    // An object of containers only is a map of groups: its keys are data.
    bool groups = !v.members.empty() &&
                  std::all_of(v.members.begin(), v.members.end(), [](const json::member& m) { return container(m.second); });
    std::string here = stage;
    const value* here_at = stage_at;
    // A title becomes the stage of what lies below only when the object holds a list of objects.
    // Otherwise the stage from above is handed on.
    if (!groups)
        if (const value* t = own_title(v); t && std::any_of(v.members.begin(), v.members.end(), [](const json::member& m) {
                return m.second.kind == value::array && !m.second.items.empty() && m.second.items[0].kind == value::object;
            })) {
            here = t->s;
            here_at = t;
        }
    for (const json::member& m : v.members) {
        if (!container(m.second)) continue;
        // {"Science": [...], "History": [...]} sends both lists to the one set "*[*]", so they are
        // judged together. A lone key keeps its name, as in "questions[*]".
        bool many = groups && v.members.size() > 1;
        std::string key = many ? "*" : m.first;
        std::string next = where.empty() ? key : where + "." + key;
        // A map of records keys them by an id; a map of groups names them.
        bool of_groups = m.second.kind == value::array ||
                         std::all_of(m.second.members.begin(), m.second.members.end(),
                                     [](const json::member& c) { return container(c.second); });
        // In {"q1": {"text": ...}, "q2": {"text": ...}} the members are records, not groups, so
        // "q1" does not become a stage; the records still share the set "*".
        if (groups && (many || title_like(m.first)) && of_groups)
            gather(m.second, next, depth + 1, m.first, &m.second, sets, (at.empty() ? "" : at + ".") + m.first);
        else
            gather(m.second, next, depth + 1, here, here_at, sets, (at.empty() ? "" : at + ".") + m.first);
    }
}

// ---- readings ---------------------------------------------------------------

enum class choices_kind { texts, objects, keyed, columns };

// Which members count depends on `kind`: columns uses the list of keys and the stem in field[0],
// objects the three sub-fields. An empty label or flag means that none was found.
struct choice_source {
    choices_kind kind = choices_kind::texts;
    path field;                           // of the list or map; the columns' stem for columns
    std::vector<std::string> columns;     // the record's keys, in order, for columns
    std::string text, label, flag;        // the sub-fields of choice objects
};

// How the right answer is told. With `named`, a field points at one of the choices; with `flag`, a
// sub-field of the choice objects marks it; with `beside`, a field holds its text and the choices
// are the wrong ones alone.
enum class answer_mode { named, flag, beside };

// One guess at what the fields mean. best_reading fills in the paths and the mode, score() the
// counts and the encoding. A record counted in `explained` is counted in `partial` too, so
// explained is at most partial.
struct reading {
    path question, stage, answer;
    choice_source choices;
    answer_mode mode = answer_mode::named;
    bool from_one = false;
    int explained = 0, partial = 0;
    double likeness = 0;
    int typical = 0;        // the usual number of choices
    std::string encoding;   // how the right answer is given, as most records give it
};

struct choice {
    imported_text text;
    std::string label;  // a key, a label or a column's suffix, folded
    // As flag_of gives it: 1, 0 or -1.
    int flag = 0;
};

// Gives the choices in file order, leaving out items that are not texts. Positions in the result
// are what an index or a letter in the answer refers to, so both scoring and reading must go
// through here.
std::vector<choice> choices_of(const value& r, const choice_source& c) {
    std::vector<choice> out;
    auto add = [&](const value& v, std::string label, int flag) {
        out.push_back({{text_of(v), v.line, v.column}, std::move(label), flag});
    };
    if (c.kind == choices_kind::columns) {
        for (const std::string& k : c.columns) {
            const value* v = r.get(k);
            // Empty cells of a row are left out, so later choices move up. The label still holds
            // the column's own suffix: "option_c" with the stem "option_" gives "c", whatever its
            // position.
            if (is_text(v) && !trimmed(text_of(*v)).empty()) add(*v, folded(k.substr(c.field[0].size())), 0);
        }
        return out;
    }
    const value* list = at(r, c.field);
    if (!list) return out;
    if (c.kind == choices_kind::texts) {
        if (list->kind == value::array)
            for (const value& item : list->items)
                if (is_text(&item)) add(item, "", 0);
    } else if (c.kind == choices_kind::keyed) {
        if (list->kind == value::object)
            for (const json::member& m : list->members)
                if (is_text(&m.second)) add(m.second, folded(m.first), 0);
    } else if (list->kind == value::array) {
        for (const value& item : list->items) {
            if (item.kind != value::object) {
                // A list of objects may have plain texts among them; these become choices without
                // a label or a flag.
                if (is_text(&item)) add(item, "", 0);
                continue;
            }
            const value* t = item.get(c.text);
            if (!is_text(t)) continue;
            const value* l = c.label.empty() ? nullptr : item.get(c.label);
            // Labels are folded here because named_choice compares them with a folded answer.
            add(*t, is_text(l) ? folded(text_of(*l)) : "", c.flag.empty() ? 0 : flag_of(item.get(c.flag)));
        }
    }
    return out;
}

// `whole` is one right answer among four or more choices. `too_few` is a record that can be read
// but has fewer choices or several right ones. For not_named, `at` must be set, as read_tree takes
// the place of the finding from it.
struct outcome {
    enum status_t { whole, too_few, not_named, no_answer, no_choices, no_question, only_labels } status = no_question;
    choice_question q;
    std::string encoding;
    const value* at = nullptr;  // of a problem
};

// The choice an answer's value names, or -1; `how` says how.
int named_choice(const value& a, const std::vector<choice>& ch, bool from_one, std::string& how) {
    // The order of the tests settles answers with two meanings. A number is tried as a label, an
    // index, then a text; a string as exact text, folded text, a label, an index, then a letter.
    // With the keys "1" to "4", the answer 2 is thus the key "2" and not the third choice.
    std::string s(trimmed(text_of(a)));
    if (a.kind == value::number)
        for (std::size_t i = 0; i < ch.size(); ++i)
            if (!ch[i].label.empty() && ch[i].label == s) {
                how = "a key of the options";
                return static_cast<int>(i);
            }
    if (a.kind == value::string) {
        for (std::size_t i = 0; i < ch.size(); ++i)
            if (!s.empty() && std::string(trimmed(ch[i].text.text)) == s) {
                how = "the text";
                return static_cast<int>(i);
            }
        std::string f = folded(s);
        // Only after the exact comparison, so that choices which differ in case alone can still be
        // told apart.
        for (std::size_t i = 0; i < ch.size(); ++i)
            if (!f.empty() && folded(ch[i].text.text) == f) {
                how = "the text";
                return static_cast<int>(i);
            }
        for (std::size_t i = 0; i < ch.size(); ++i)
            if (!f.empty() && !ch[i].label.empty() && ch[i].label == f) {
                how = "a key of the options";
                return static_cast<int>(i);
            }
    }
    double n = 0;
    if (a.kind == value::number || (a.kind == value::string && digits(s) && number_in(a, n))) {
        if (a.kind == value::number) n = a.n;
        // With from_one, 4 becomes 3, the last of four choices, and 0 becomes -1, which is out of
        // range. A fraction such as 1.5 fails the floor test.
        double i = n - (from_one ? 1 : 0);
        how = from_one ? "an index from 1" : "an index from 0";
        if (i >= 0 && i < static_cast<double>(ch.size()) && std::floor(i) == i) return static_cast<int>(i);
        // A number out of range as an index may still be a choice itself: 1912 among four years.
        for (std::size_t j = 0; j < ch.size(); ++j)
            if (std::string(trimmed(ch[j].text.text)) == s) {
                how = "the text";
                return static_cast<int>(j);
            }
        return -1;
    }
    if (a.kind != value::string) return -1;
    // A letter, alone or leading the choice's text: "b", "C) Mars".
    std::string_view rest;
    char c = s.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[0]))) : choice_letter(s, rest);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // The letter must lie within the choices: of four, "D" gives 3 and "E" gives none. Labels were
    // tried before, so a letter that is a column's suffix does not depend on position.
    if (c >= 'A' && c < 'A' + static_cast<int>(ch.size())) {
        how = "a letter";
        return c - 'A';
    }
    return -1;
}

// Used both to score a reading and to read the records in the end, so what was counted is what is
// read. `build` is false while scoring, which leaves the answers out of the outcome.
outcome read_record(const value& r, const reading& rd, bool build) {
    outcome o;
    const value* q = at(r, rd.question);
    if (!q || q->kind != value::string || trimmed(q->s).empty()) return o;
    o.q.q = {q->s, q->line, q->column};
    std::vector<choice> ch = choices_of(r, rd.choices);
    o.status = outcome::no_choices;
    o.at = &r;
    if (ch.empty()) return o;
    // `right` runs parallel to `ch`: what is put into one must go into the other at the same
    // place.
    std::vector<bool> right(ch.size(), false);
    const value* a = rd.answer.empty() ? nullptr : at(r, rd.answer);
    if (rd.mode == answer_mode::flag) {
        int set = 0, unclear = 0;
        for (std::size_t i = 0; i < ch.size(); ++i) {
            right[i] = ch[i].flag == 1;
            set += ch[i].flag == 1;
            unclear += ch[i].flag < 0;
        }
        // One unclear flag spoils the record, as that choice might be a right one too. When none
        // is set, the missing answer is reported instead.
        if (set == 0 || unclear > 0) {
            o.status = set == 0 ? outcome::no_answer : outcome::not_named;
            return o;
        }
        o.encoding = "a flag on each option";
    } else if (rd.mode == answer_mode::beside) {
        if (!a) {
            o.status = outcome::no_answer;
            return o;
        }
        // A list of one text, ["Paris"], is taken as the text itself.
        const value* one = a->kind == value::array && a->items.size() == 1 ? &a->items[0] : a;
        if (one->kind != value::string || trimmed(one->s).empty()) {
            o.status = outcome::not_named;
            o.at = a;
            return o;
        }
        // A right answer among the choices is named by them, not beside them.
        for (const choice& c : ch)
            if (folded(c.text.text) == folded(one->s)) {
                o.status = outcome::not_named;
                o.at = a;
                return o;
            }
        // The right answer goes in front, and label_right in read_tree counts on finding it there.
        ch.insert(ch.begin(), choice{{text_of(*one), one->line, one->column}, "", 0});
        right.insert(right.begin(), true);
        o.encoding = "its text, beside the wrong ones";
    } else {
        if (!a) {
            o.status = outcome::no_answer;
            return o;
        }
        // From here on a finding points at the answer, not at the start of the record.
        o.at = a;
        std::string how;
        if (a->kind == value::array) {
            if (a->items.empty()) {
                o.status = outcome::no_answer;
                return o;
            }
            // One item that names nothing makes the whole list unreadable. Two items that name the
            // same choice mark it once.
            for (const value& item : a->items) {
                int i = named_choice(item, ch, rd.from_one, how);
                if (i < 0) {
                    o.status = outcome::not_named;
                    return o;
                }
                right[static_cast<std::size_t>(i)] = true;
            }
            how = "a list of " + how;
        } else {
            int i = named_choice(*a, ch, rd.from_one, how);
            if (i < 0) {
                o.status = outcome::not_named;
                return o;
            }
            right[static_cast<std::size_t>(i)] = true;
        }
        o.encoding = how;
    }
    // Choices that are only their labels, "A" to "D": their texts are elsewhere.
    bool labels = ch.size() >= 3;
    // The labels must stand in order from A, so "A", "B", "C", "D" is caught while "B", "A", "D",
    // "C" or "1", "2", "3" is not.
    for (std::size_t i = 0; i < ch.size() && labels; ++i) {
        std::string_view t = trimmed(ch[i].text.text);
        labels = bare_label(t) && std::toupper(static_cast<unsigned char>(t[0])) == 'A' + static_cast<int>(i);
    }
    if (labels) {
        o.status = outcome::only_labels;
        return o;
    }
    int rights = static_cast<int>(std::count(right.begin(), right.end(), true));
    // Three choices with one right are too_few, and so are four with two right. In beside mode the
    // right answer has already been added to `ch`, so three wrong ones are enough.
    o.status = rights == 1 && ch.size() >= 4 ? outcome::whole : outcome::too_few;
    if (build) {
        for (std::size_t i = 0; i < ch.size(); ++i) {
            o.q.answers.push_back(std::move(ch[i].text));
            o.q.right.push_back(right[i]);
        }
    }
    return o;
}

// ---- the fields of a record set ---------------------------------------------

struct field_stats {
    // What one field holds over the records of a set. The counts overlap: the text "12" adds to
    // both texts and numbers, so numbers == texts in a field with texts can mean that its texts
    // are all numeric.
    path p;
    int seen = 0;
    int texts = 0, numbers = 0, lists = 0, text_lists = 0, object_lists = 0, maps = 0, flags = 0;
    double likeness = 0;
    std::set<std::string> values;  // a few, to tell a stage
    double length = 0;
};

void note_field(const value& v, const path& p, std::map<path, field_stats>& out) {
    field_stats& f = out[p];
    f.p = p;
    ++f.seen;
    double n;
    if (v.kind == value::string) {
        ++f.texts;
        f.likeness += question_likeness(v.s);
        f.length += static_cast<double>(v.s.size());
        // The cap bounds memory on large files. pick_stage takes a full set as a sign that the
        // field is no stage.
        if (f.values.size() < 4096) f.values.insert(v.s);
        if (number_in(v, n)) ++f.numbers;
    } else if (v.kind == value::number) {
        ++f.numbers;
    } else if (v.kind == value::boolean) {
        ++f.flags;
    } else if (v.kind == value::array) {
        ++f.lists;
        std::size_t texts = 0, objects = 0;
        for (const value& i : v.items) {
            texts += is_text(&i);
            objects += i.kind == value::object;
        }
        // A list of texts must hold nothing else and have at least two; a list of objects may be
        // mixed, as choices_of also takes texts from it.
        if (texts >= 2 && texts == v.items.size()) ++f.text_lists;
        if (objects >= 2) ++f.object_lists;
    } else if (v.kind == value::object) {
        std::size_t texts = 0;
        for (const json::member& m : v.members) texts += is_text(&m.second);
        // At least three texts, making up half of the members or more: 3 of 6 pass, 3 of 7 do not.
        // This keeps ordinary nested objects from looking like keyed choices.
        if (texts >= 3 && texts * 2 >= v.members.size()) ++f.maps;
    }
}

// `p` is one path shared by the whole walk, so each push needs its pop. Lists are noted but not
// entered.
void fields_of(const value& v, path& p, std::map<path, field_stats>& out) {
    for (const json::member& m : v.members) {
        p.push_back(m.first);
        note_field(m.second, p, out);
        // Objects are entered at one and two keys deep, so the longest path has three keys, the
        // depth of "plugin.answers.answer".
        if (m.second.kind == value::object && p.size() < field_depth) fields_of(m.second, p, out);
        p.pop_back();
    }
}

// The sub-fields of the choice objects at `p`: the text, a label, a flag.
bool choice_object_fields(const record_set& s, const path& p, choice_source& c) {
    std::map<std::string, double> texts, length;
    std::map<std::string, int> labels, not_labels, flags, not_flags;
    auto lists = [&](auto&& each) {
        for (const record& r : s.records) {
            const value* list = at(*r.v, p);
            if (list && list->kind == value::array) each(*list);
        }
    };
    lists([&](const value& list) {
        // Started afresh for each list: labels must differ within one question, while "A" may come
        // again in the next. A field with the same letter on two choices of a question is ruled
        // out as a label.
        std::map<std::string, std::set<std::string>> seen;
        for (const value& item : list.items) {
            if (item.kind != value::object) continue;
            for (const json::member& m : item.members) {
                double n;
                if (is_text(&m.second)) {
                    std::string t = text_of(m.second);
                    if (bare_label(t) && seen[m.first].insert(folded(t)).second)
                        ++labels[m.first];
                    else
                        ++not_labels[m.first];
                    // A word counts for more than a number (an id, a fraction).
                    if (!trimmed(t).empty() && !bare_label(t)) texts[m.first] += number_in(m.second, n) ? 1 : 4;
                    length[m.first] += static_cast<double>(t.size());
                }
                (flag_of(&m.second) >= 0 ? flags : not_flags)[m.first] += 1;
            }
        }
    });
    if (texts.empty()) return false;
    // The text: the field most often a word, then the longer.
    auto best = std::max_element(texts.begin(), texts.end(), [&](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : length[a.first] < length[b.first];
    });
    c.text = best->first;
    // Of many sub-fields, the flags weighed are the most common few.
    if (flags.size() > 8) {
        std::vector<std::pair<int, std::string>> by_count;
        for (auto& [k, n] : flags) by_count.push_back({n, k});
        std::sort(by_count.rbegin(), by_count.rend());
        flags.clear();
        for (std::size_t i = 0; i < 8; ++i) flags[by_count[i].second] = by_count[i].first;
    }
    int most = 0;
    for (auto& [k, n] : labels)
        if (k != c.text && not_labels[k] == 0 && n > most) {
            c.label = k;
            most = n;
        }
    // The flag: of the fields that hold only flags, the one set on exactly one choice most often.
    most = 0;
    for (auto& [k, n] : flags) {
        // An `id` of 1 to 4 passes as a flag value by value, but it is set on all four choices, so
        // it does not count in `once`; `correct`, set on one choice, does.
        if (k == c.text || not_flags[k] > 0) continue;
        int once = 0;
        // The name goes in as an init-capture because C++17 does not let a lambda capture a
        // structured binding.
        lists([&, key = k](const value& list) {
            int set = 0;
            for (const value& item : list.items)
                if (item.kind == value::object) set += flag_of(item.get(key)) == 1;
            once += set == 1;
        });
        if (once > most) {
            c.flag = k;
            most = once;
        }
    }
    return true;
}

// Keys that number or letter a run of columns: "opcion1".."opcion4", "option_a".."option_d".
std::vector<choice_source> column_runs(const std::map<path, field_stats>& fields, const value& first) {
    // Keys are taken from the first record alone, in its order, and that becomes the order of the
    // choices.
    std::map<std::string, std::vector<std::string>> by_stem;
    for (const json::member& m : first.members) {
        const std::string& k = m.first;
        if (k.empty()) continue;
        // Trailing digits are cut off as a whole, so "option12" belongs to the stem "option".
        std::size_t cut = k.size();
        while (cut > 0 && std::isdigit(static_cast<unsigned char>(k[cut - 1]))) --cut;
        if (cut == k.size()) {
            // A letter after a mark, or a letter alone.
            char last = static_cast<char>(std::tolower(static_cast<unsigned char>(k.back())));
            if (last < 'a' || last > 'f') continue;
            // A letter counts only after a mark: "option_a" has the stem "option_", while "data"
            // and "optionA" are not columns. A key of one letter has an empty stem.
            if (k.size() > 1 && std::isalnum(static_cast<unsigned char>(k[k.size() - 2]))) continue;
            cut = k.size() - 1;
        }
        // gathered_fields may have dropped rare keys, and those are no columns either.
        if (!fields.count({k})) continue;
        by_stem[k.substr(0, cut)].push_back(k);
    }
    std::vector<choice_source> out;
    for (auto& [stem, keys] : by_stem) {
        if (keys.size() < 2) continue;
        choice_source c;
        c.kind = choices_kind::columns;
        c.field = {stem};
        c.columns = keys;
        out.push_back(c);
    }
    return out;
}

std::string choices_shown(const reading& rd) {
    const choice_source& c = rd.choices;
    // `typical` includes the right answer in beside mode; the field shown here does not hold it,
    // so a typical 4 is shown as 3.
    std::string n = std::to_string(rd.typical - (rd.mode == answer_mode::beside));
    switch (c.kind) {
        case choices_kind::texts: return "'" + joined(c.field) + "' (" + n + " texts)";
        case choices_kind::keyed: return "'" + joined(c.field) + "' (" + n + " texts by their keys)";
        case choices_kind::objects:
            return "'" + joined(c.field) + "' (" + n + " objects, their '" + c.text + "')";
        case choices_kind::columns: return "the columns '" + c.columns.front() + "' to '" + c.columns.back() + "'";
    }
    return "";
}

// The names are matched as named_choice and read_record write them, so a change there needs one
// here. Letters and indexes pass through as they are.
std::string encoding_shown(const std::string& how) {
    if (how == "the text") return "the text of a choice";
    if (how == "a key of the options") return "a key of the choices";
    if (how == "a flag on each option") return "a flag on each choice";
    if (how == "its text, beside the wrong ones") return "its text, beside the wrong ones";
    return how;
}

// Scores `rd` over the set: how many records it explains whole, how many in part.
void score(const record_set& s, reading& rd) {
    // Whether numbers count from 0 or 1, told from the whole file.
    if (rd.mode == answer_mode::named && !rd.answer.empty()) {
        // This must run before the records are read, as read_record takes the base of the indexes
        // from rd.from_one.
        int numbers = 0, zeros = 0, at_count = 0;
        for (const record& r : s.records) {
            const value* a = at(*r.v, rd.answer);
            if (!a) continue;
            std::vector<choice> ch;
            bool counted = false;
            auto count = [&](const value& v) {
                double n = 0;
                if (v.kind == value::number)
                    n = v.n;
                else if (!(v.kind == value::string && digits(trimmed(v.s)) && number_in(v, n)))
                    return;
                // The choices are worked out at most once a record, and only when its answer holds
                // a number.
                if (!counted) {
                    ch = choices_of(*r.v, rd.choices);
                    counted = true;
                }
                std::string t = text_of(v);
                // A number that is itself a choice or a label says nothing about where counting
                // starts, so it is not counted.
                if (std::any_of(ch.begin(), ch.end(), [&](const choice& c) {
                        return trimmed(c.text.text) == trimmed(t) || c.label == folded(t);
                    }))
                    return;
                ++numbers;
                zeros += n == 0;
                at_count += n == static_cast<double>(ch.size());
            };
            if (a->kind == value::array)
                for (const value& i : a->items) count(i);
            else
                count(*a);
        }
        // A 0 rules out counting from 1. Without one, an answer equal to the number of choices
        // settles it, since 4 of four choices is out of range from 0; so do eight numbers, as a 0
        // would be expected among that many.
        rd.from_one = zeros == 0 && (at_count > 0 || numbers >= 8);
    }
    std::map<std::string, int> encodings, sizes;
    for (const record& r : s.records) {
        outcome o = read_record(*r.v, rd, false);
        if (o.status == outcome::whole) ++rd.explained;
        // Records with bare labels count in part, so that the reading can still be chosen and
        // read_tree can say what is wrong with them.
        if (o.status == outcome::only_labels) ++rd.partial;
        if (o.status == outcome::whole || o.status == outcome::too_few) {
            ++rd.partial;
            ++encodings[o.encoding];
            // `ch` of read_record is not handed back, so the choices are counted again, with one
            // added for the right answer that stands beside them.
            ++sizes[std::to_string(choices_of(*r.v, rd.choices).size() + (rd.mode == answer_mode::beside))];
        }
    }
    int most = 0;
    for (auto& [e, n] : encodings)
        if (n > most) {
            most = n;
            rd.encoding = e;
        }
    most = 0;
    for (auto& [k, n] : sizes)
        if (n > most) {
            most = n;
            rd.typical = std::atoi(k.c_str());
        }
}

bool better(const reading& a, const reading& b) {
    // A right answer named among the choices before one beside them, when it
    // explains most of as many.
    if ((a.mode == answer_mode::beside) != (b.mode == answer_mode::beside)) {
        const reading& named = a.mode == answer_mode::beside ? b : a;
        const reading& beside = a.mode == answer_mode::beside ? a : b;
        // With 100 records read beside, 75 read as named are enough (300 against 300), but 74 are
        // not. The comparison with &a turns the winner into an answer about `a`, whichever
        // argument it was.
        return (named.partial * 4 >= beside.partial * 3) == (&named == &a);
    }
    // Records read at least in part count before whole ones: a reading that reaches more of the
    // file is preferred, even if more of its questions are short of choices.
    if (a.partial != b.partial) return a.partial > b.partial;
    if (a.explained != b.explained) return a.explained > b.explained;
    // Fields of the record itself before fields of what it holds.
    std::size_t da = a.question.size() + a.answer.size() + a.choices.field.size(),
                db = b.question.size() + b.answer.size() + b.choices.field.size();
    if (da != db) return da < db;
    return a.likeness > b.likeness;
}

// A number that rises with every record is their id, not an answer.
bool counts_records(const record_set& s, const path& p) {
    // Two rising numbers could well be answers, so fewer than three records prove nothing. 1, 2, 3
    // is an id; 1, 3, 2 is not, nor is a field missing from a record.
    if (s.records.size() < 3) return false;
    double last = 0;
    bool first = true;
    for (const record& r : s.records) {
        const value* v = at(*r.v, p);
        double n;
        if (!v || !number_in(*v, n) || (!first && n <= last)) return false;
        last = n;
        first = false;
    }
    return true;
}

// A nested field must be named by its whole path, as in "plugin.answers"; an unset role matches
// any field.
bool matches(const path& p, const std::string& named) { return named.empty() || joined(p) == named; }

// The fields of a set's records; of very many, those most records have, and any the map names.
std::map<path, field_stats> gathered_fields(const record_set& s, const role_map& m) {
    std::map<path, field_stats> fields;
    for (const record& r : s.records) {
        path p;
        fields_of(*r.v, p, fields);
    }
    if (fields.size() <= most_fields) return fields;
    std::vector<int> seen;
    for (auto& [p, f] : fields) seen.push_back(f.seen);
    // After this, seen[most_fields - 1] is the 48th highest count. Fields may tie at it, so the
    // loop below also counts how many it has kept.
    std::nth_element(seen.begin(), seen.begin() + most_fields - 1, seen.end(), std::greater<int>());
    int least = seen[most_fields - 1];
    std::size_t kept = 0;
    for (auto it = fields.begin(); it != fields.end();) {
        bool named = joined(it->first) == m.question || joined(it->first) == m.choices ||
                     joined(it->first) == m.answer || joined(it->first) == m.stage;
        // Fields named in the map stay however rare they are, even past the limit, or --map could
        // not reach them.
        if ((it->second.seen < least || kept >= most_fields) && !named) {
            it = fields.erase(it);
        } else {
            ++kept;
            ++it;
        }
    }
    return fields;
}

std::vector<choice_source> choice_sources(const record_set& s, const std::map<path, field_stats>& fields) {
    std::vector<choice_source> sources;
    for (auto& [p, f] : fields) {
        // About a quarter of the lists and maps under a field must be lists of objects: with 40
        // lists, majority is 20 and 10 are enough. One field may give several sources; scoring
        // decides between them.
        int majority = std::max(1, (f.lists + f.maps) / 2);
        if (f.text_lists > 0 && f.text_lists >= f.object_lists) sources.push_back({choices_kind::texts, p, {}, "", "", ""});
        if (f.object_lists > 0 && f.object_lists >= majority / 2) {
            choice_source c{choices_kind::objects, p, {}, "", "", ""};
            if (choice_object_fields(s, p, c)) sources.push_back(c);
        }
        if (f.maps > 0) sources.push_back({choices_kind::keyed, p, {}, "", "", ""});
    }
    for (choice_source& c : column_runs(fields, *s.records.front().v)) sources.push_back(c);
    return sources;
}

// A field that is one of the choices' own columns, or lies inside them.
bool within_choices(const choice_source& c, const path& p) {
    if (c.kind == choices_kind::columns &&
        std::find(c.columns.begin(), c.columns.end(), p.size() == 1 ? p[0] : "") != c.columns.end())
        return true;
    // The field itself is not within the choices by this test, only what lies deeper, so callers
    // deal with an equal path on their own.
    return p.size() > c.field.size() && std::equal(c.field.begin(), c.field.end(), p.begin());
}

// Where the right answer may be told, for these choices.
std::vector<std::pair<path, answer_mode>> answer_places(const record_set& s, const role_map& m,
                                                        const std::map<path, field_stats>& fields,
                                                        const choice_source& c, const choice_source& flagged) {
    std::vector<std::pair<path, answer_mode>> answers;
    bool by_flag = c.kind == choices_kind::objects && !flagged.flag.empty() && (m.answer.empty() || flagged.flag == m.answer);
    // In flag mode there is no answer path; it stays empty, which read_record and the texts shown
    // to the user take into account.
    if (by_flag) answers.push_back({{}, answer_mode::flag});
    for (auto& [p, f] : fields) {
        if (p == c.field || !matches(p, m.answer)) continue;
        if (within_choices(c, p)) continue;
        if (f.texts + f.numbers + f.lists == 0) continue;
        // The guess about ids is skipped when the map names the answer: in a short file, right
        // indexes may happen to rise.
        if (m.answer.empty() && counts_records(s, p)) continue;
        answers.push_back({p, answer_mode::named});
        // Beside the wrong ones, right answers differ: a field of a few values is a group's.
        bool varied = s.records.size() < 4 || f.values.size() * 2 > s.records.size();
        if (c.kind != choices_kind::objects && f.texts + f.text_lists > 0 && (varied || !m.answer.empty()))
            answers.push_back({p, answer_mode::beside});
    }
    return answers;
}

// The question: the text most like one among the other fields; false when there is none.
bool pick_question(const record_set& s, const role_map& m, std::map<path, field_stats>& fields,
                   const std::vector<path>& texts, const choice_source& c, const path& a, reading& rd) {
    // Starts below zero, so that a field with a likeness of 0 can still be the question when
    // nothing else is left.
    double best = -1;
    for (const path& t : texts) {
        if (t == a || !matches(t, m.question)) continue;
        if (c.kind == choices_kind::columns && t.size() == 1 &&
            std::find(c.columns.begin(), c.columns.end(), t[0]) != c.columns.end())
            continue;
        if (t.size() > c.field.size() && std::equal(c.field.begin(), c.field.end(), t.begin())) continue;
        const field_stats& f = fields[t];
        // The mean is over all the records, not just those with the field, so a field that is
        // often missing scores lower.
        double l = f.likeness / static_cast<double>(s.records.size());
        // Unless the map names it, the field must hold a text in at least half of the records.
        if (f.texts * 2 < static_cast<int>(s.records.size()) && m.question.empty()) continue;
        if (l > best) {
            best = l;
            rd.question = t;
        }
    }
    if (rd.question.empty()) return false;
    rd.likeness = best;
    return true;
}

// A stage: a short text that repeats, neither the question nor the answer.
void pick_stage(const record_set& s, const role_map& m, const std::map<path, field_stats>& fields, reading& out) {
    std::size_t n = s.records.size(), most = 0;
    for (auto& [p, f] : fields) {
        // Only keys of the record itself can be a stage. The test for texts also guards the
        // division by f.texts below.
        if (p.size() != 1 || p == out.question || p == out.answer || f.texts == 0) continue;
        if (!m.stage.empty()) {
            // With a stage in the map nothing is guessed: if no field has that name, the stage
            // stays empty.
            if (joined(p) == m.stage) out.stage = p;
            continue;
        }
        if (out.choices.kind == choices_kind::columns &&
            std::find(out.choices.columns.begin(), out.choices.columns.end(), p[0]) != out.choices.columns.end())
            continue;
        if (f.numbers == f.texts || f.length / f.texts > 40 || f.values.size() >= 4096) continue;
        // Some value given twice; one record has a stage of its own.
        std::size_t distinct = f.values.size();
        // As many values as records means that nothing repeats, so the field groups nothing; it
        // must also be present in at least half of the records.
        if ((n > 1 && distinct >= n) || static_cast<std::size_t>(f.texts) * 2 < n) continue;
        // The finer grouping wins: a category with 6 values is taken over a difficulty with 3.
        if (distinct > most) {
            most = distinct;
            out.stage = p;
        }
    }
}

// The best reading of a set, under the author's map; false when none explains a record even in part.
bool best_reading(const record_set& s, const role_map& m, reading& out) {
    // Tries the choice sources with the places that could hold the answer, picks the question for
    // each pair and scores the result over the set. The work grows with the product of the two,
    // which is why gathered_fields limits the fields first.
    std::map<path, field_stats> fields = gathered_fields(s, m);
    std::vector<choice_source> sources = choice_sources(s, fields);
    std::vector<path> texts;
    for (auto& [p, f] : fields)
        if (f.texts + f.numbers > 0) texts.push_back(p);

    bool any = false;
    for (const choice_source& c : sources) {
        // For columns, the map may give the stem or the first column: "option_" or "option_a".
        std::string cname = c.kind == choices_kind::columns ? c.field[0] : joined(c.field);
        if (!m.choices.empty() && cname != m.choices && !(c.kind == choices_kind::columns && c.columns.front() == m.choices))
            continue;
        // A copy, since only the flag reading may take its flag from the map; the other modes keep
        // `c` as it was found.
        choice_source flagged = c;
        // --map answer=KEY may name the choices' own flag.
        if (c.kind == choices_kind::objects && !m.answer.empty() && !fields.count({m.answer})) flagged.flag = m.answer;
        for (auto& [a, mode] : answer_places(s, m, fields, c, flagged)) {
            reading rd;
            rd.choices = mode == answer_mode::flag ? flagged : c;
            rd.answer = a;
            rd.mode = mode;
            if (!pick_question(s, m, fields, texts, c, a, rd)) continue;
            // Beside the wrong ones, the right answer reads less like a question than the question.
            if (mode == answer_mode::beside && fields[a].likeness >= fields[rd.question].likeness) continue;
            score(s, rd);
            if (rd.partial == 0) continue;
            if (!any || better(rd, out)) out = rd;
            any = true;
        }
    }
    if (!any) return false;
    // The stage comes last because the fields already used as question, answer or columns cannot
    // be it.
    pick_stage(s, m, fields, out);
    return true;
}

std::string plain(const std::string& s, int line, int column, std::vector<problem>& problems) {
    // Without either character there is neither a tag nor a reference to convert, so the text is
    // returned unchanged.
    if (s.find('<') == std::string::npos && s.find('&') == std::string::npos) return s;
    std::vector<std::string> unknown;
    std::string out = html_text(s, unknown);
    for (const std::string& u : unknown)
        problems.push_back({line, true, "unknown character reference " + u + " left as it is", column});
    return out;
}

// What a field holds, for the error that lists the record sets.
std::string role_of(const field_stats& f, int records) {
    // The first role that fits is shown, lists before texts. A mean likeness of 4 is out of reach
    // without question marks, so "a question" is said only where they are common.
    if (f.text_lists > 0) return "a list of texts";
    if (f.object_lists > 0) return "a list of objects";
    if (f.maps > 0) return "texts by their keys";
    if (f.flags > 0) return "a flag";
    if (f.texts > 0 && f.numbers < f.texts && f.likeness / std::max(1, records) >= 4) return "a question";
    if (f.texts > 0 && f.numbers < f.texts) return "a text";
    if (f.numbers > 0) return "a number";
    return "a list";
}

std::string layout_shown(const record_set& s, const reading& rd, const value& root) {
    std::string keys = "\"" + joined(rd.question) + "\"";
    std::string choices = rd.choices.kind == choices_kind::columns ? rd.choices.columns.front() : joined(rd.choices.field);
    // In beside mode the right answer is shown before the wrong ones, hence the choices are added
    // in one of two places.
    if (rd.mode != answer_mode::beside) keys += ", \"" + choices + "\"";
    if (!rd.answer.empty()) keys += ", \"" + joined(rd.answer) + "\"";
    if (rd.mode == answer_mode::beside) keys += ", \"" + choices + "\"";
    std::string shown = "{" + keys + "}";
    if (root.kind == value::array && s.where == "[*]") return "[" + shown + "]";
    // Only the outermost key is shown: "levels[*].questions[*]" gives "levels".
    std::size_t cut = s.where.find_first_of(".[");
    std::string first = s.where.substr(0, cut);
    if (!first.empty() && first != "*" && s.depth > 0) return "{\"" + first + "\": [" + shown + "]}";
    return shown;
}

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool parse_role_map(std::string_view text, role_map& out, std::string& error) {
    // Earlier roles are cleared. On an error `out` may hold the roles read up to then, so it is of
    // use only after true.
    out = {};
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view item = trimmed(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // The first "=" splits the item, so a key may contain another one but no comma. A role
        // given twice keeps the last key.
        std::size_t eq = item.find('=');
        std::string role(trimmed(item.substr(0, eq)));
        std::string key = eq == std::string_view::npos ? "" : std::string(trimmed(item.substr(eq + 1)));
        std::string* slot = role == "question" ? &out.question
                            : role == "choices" ? &out.choices
                            : role == "answer"  ? &out.answer
                            : role == "stage"   ? &out.stage
                                                : nullptr;
        if (!slot || key.empty()) {
            error = "'" + std::string(item) + "' is no ROLE=KEY (the roles: question, choices, answer, stage)";
            return false;
        }
        *slot = key;
    }
    return true;
}

void read_tree(const value& root, std::string_view kind, const import_options& options, pack& out,
               std::vector<problem>& problems, std::string& shape) {
    role_map m;
    std::string map_error;
    if (!parse_role_map(options.map, m, map_error)) {
        problems.push_back({0, false, "--map: " + map_error});
        return;
    }
    std::map<std::string, record_set> sets;
    gather(root, "", 0, "", nullptr, sets);
    // Points into `sets`, which must stay unchanged while it is in use.
    const record_set* chosen = nullptr;
    reading best;
    for (auto& [where, s] : sets) {
        reading rd;
        if (!best_reading(s, m, rd)) continue;
        // The last clause settles a tie in both counts for the set nearer the top of the file.
        if (!chosen || better(rd, best) || (rd.explained == best.explained && rd.partial == best.partial && s.depth < chosen->depth)) {
            chosen = &s;
            best = rd;
        }
    }
    if (!chosen) {
        // The keys of the first objects, and the record sets with what each field looks like.
        std::vector<std::string> keys;
        std::vector<const record_set*> listed;
        for (auto& [where, s] : sets) listed.push_back(&s);
        // Shallow sets come first for the list of keys, which stops at twelve. The later sort by
        // size is stable, so sets of equal size keep this order.
        std::stable_sort(listed.begin(), listed.end(),
                         [](const record_set* a, const record_set* b) { return a->depth < b->depth; });
        for (const record_set* s : listed)
            for (const json::member& mm : s->records.front().v->members)
                if (std::find(keys.begin(), keys.end(), mm.first) == keys.end() && keys.size() < 12) keys.push_back(mm.first);
        std::stable_sort(listed.begin(), listed.end(), [](const record_set* a, const record_set* b) {
            return a->records.size() > b->records.size();
        });
        std::string shown_keys, seen;
        for (const std::string& k : keys) shown_keys += (shown_keys.empty() ? "'" : ", '") + k + "'";
        for (std::size_t i = 0; i < listed.size() && i < 3; ++i) {
            const record_set& s = *listed[i];
            std::map<path, field_stats> fields;
            for (const record& r : s.records) {
                path p;
                fields_of(*r.v, p, fields);
            }
            std::string roles;
            for (auto& [p, f] : fields)
                if (p.size() == 1)
                    roles += (roles.empty() ? "" : ", ") + ("'" + p[0] + "' " + role_of(f, static_cast<int>(s.records.size())));
            seen += (seen.empty() ? "" : "; ") + (s.where.empty() ? std::string("the top") : s.where) + " (" +
                    plural(s.records.size(), "record", "records") + ": " + roles + ")";
        }
        std::string mapped = options.map.empty() ? "" : " under --map " + options.map;
        if (keys.empty() && root.kind == value::array && !root.items.empty()) {
            problems.push_back({root.items.front().line, false, "a question that is not an object: no questions read",
                                root.items.front().column});
            return;
        }
        problems.push_back({root.line, false,
                            std::string("no question of a shape that is read") + mapped +
                                (keys.empty() ? ": no objects in it"
                                              : ": the objects have the keys " + shown_keys + "; records seen: " + seen) +
                                "; a question is a record with a text, three or more choices and the right one (an "
                                "index, a letter, its text or a flag), or name them: --map "
                                "question=KEY,choices=KEY,answer=KEY",
                            root.column});
        return;
    }

    // A right answer that is a label while the wrong ones are texts (beside
    // them, "B"): a misread when the file does it more than once in a while.
    auto label_right = [&](const outcome& o) {
        // "B" beside "Venus", "Jupiter" and "Mercury" is a misplaced label. "H" beside "O" and "N"
        // may be a real answer, as the wrong ones are labels too.
        if (best.mode != answer_mode::beside || o.q.answers.empty() || !bare_label(o.q.answers.front().text)) return false;
        return std::all_of(o.q.answers.begin() + 1, o.q.answers.end(), [](const imported_text& w) {
            std::string_view t = trimmed(w.text);
            return !bare_label(t) && (t.size() >= 4 || t.find(' ') != std::string_view::npos);
        });
    };
    std::size_t label_rights = 0;
    if (best.mode == answer_mode::beside)
        for (const record& r : chosen->records) label_rights += label_right(read_record(*r.v, best, true));
    // Two such records, or at least a fifth of them: 1 of 5 is enough, 1 of 6 is taken as a real
    // answer.
    bool labels_misread = label_rights >= 2 || label_rights * 5 >= chosen->records.size();
    choice_builder builder;
    builder.builder.fallback_name = options.name;
    std::size_t read = 0;
    for (const record& r : chosen->records) {
        outcome o = read_record(*r.v, best, true);
        const value& v = *r.v;
        switch (o.status) {
            case outcome::no_question:
                // Records that hold no question at all (a set's header) are passed over.
                if (!choices_of(v, best.choices).empty())
                    problems.push_back(skipped(v.line, v.column, reason::damaged,
                                               "no question text: '" + joined(best.question) + "' is missing or empty"));
                continue;
            case outcome::no_choices:
                problems.push_back(skipped(v.line, v.column, reason::answer_count,
                                           "no choices: '" + (best.choices.kind == choices_kind::columns
                                                                  ? best.choices.columns.front()
                                                                  : joined(best.choices.field)) +
                                               "' is missing or holds no texts"));
                continue;
            case outcome::no_answer:
                if (best.mode == answer_mode::flag)
                    problems.push_back(skipped(v.line, v.column, reason::damaged,
                                               "no right answer: no choice has '" + best.choices.flag + "' set"));
                else
                    problems.push_back(skipped(v.line, v.column, reason::damaged,
                                               "no right answer: \"" + joined(best.answer) +
                                                   "\" (or \"correct\", \"correctAnswer\") or a \"correct\" flag on the "
                                                   "options names it"));
                continue;
            case outcome::not_named: {
                // Not null here: read_record sets `at` to the record or to the answer before it
                // gives not_named.
                const value& a = *o.at;
                std::size_t n = choices_of(v, best.choices).size();
                std::string said = a.kind == value::string ? "'" + a.s + "'" : a.kind == value::array ? "the list" : text_of(a);
                problems.push_back(skipped(a.line, a.column, reason::damaged,
                                           best.mode == answer_mode::flag
                                               ? "'" + best.choices.flag + "' is neither set nor unset on a choice"
                                               : "the answer " + said + " names none of the " + std::to_string(n) +
                                                     " options"));
                continue;
            }
            case outcome::only_labels:
                problems.push_back(skipped(v.line, v.column, reason::damaged,
                                           "the choices are only the labels A to " +
                                               std::string(1, static_cast<char>('A' + choices_of(v, best.choices).size() - 1)) +
                                               ", not their texts: --map names the field that holds them"));
                continue;
            case outcome::whole:
            // Records short of choices, or with several right ones, go on to the builder like
            // whole ones.
            case outcome::too_few: break;
        }
        if (labels_misread && label_right(o)) {
            problems.push_back(skipped(o.q.q.line, o.q.q.column, reason::damaged,
                                       "the right answer '" + std::string(trimmed(o.q.answers.front().text)) +
                                           "' is the label of a choice, not its text"));
            continue;
        }
        choice_question& cq = o.q;
        cq.record = r.at;
        // HTML is turned into text only now, since read_record compares the answer with the
        // choices as both stand in the file.
        cq.q.text = std::string(without_number(plain(cq.q.text, cq.q.line, cq.q.column, problems)));
        for (imported_text& t : cq.answers) t.text = plain(t.text, t.line, t.column, problems);
        imported_text stage_name{"", v.line, v.column};
        std::string key;
        const value* st = best.stage.empty() ? nullptr : at(v, best.stage);
        if (is_text(st) && !trimmed(text_of(*st)).empty()) {
            stage_name = {text_of(*st), st->line, st->column};
            // The prefixes keep a stage from a field and one from a group apart, even under the
            // same name. Records with neither share the empty key and so one stage. A field of the
            // record goes before the group above it.
            key = "q:" + stage_name.text;
        } else if (!r.stage.empty()) {
            stage_name = {r.stage, r.stage_at ? r.stage_at->line : 0, r.stage_at ? r.stage_at->column : 0};
            key = "g:" + r.stage;
        }
        builder.add(key, stage_name, std::move(cq), problems);
        ++read;
    }
    out = builder.take(problems);
    std::string where = chosen->where.empty() ? "the top" : chosen->where;
    std::string right = best.mode == answer_mode::flag ? "a flag '" + best.choices.flag + "' on each choice"
                        : best.mode == answer_mode::beside
                            ? "'" + joined(best.answer) + "' (its text, beside the wrong ones)"
                            : "'" + joined(best.answer) + "' (" + encoding_shown(best.encoding) + ")";
    // Quiz JSON says its layout first, as it always has.
    std::string layout = kind == "quiz JSON" ? " " + layout_shown(*chosen, best, root) + ", the right answer as " + best.encoding : "";
    if (where == "[*]") where = "the top list";
    std::string records = kind == "CSV" ? plural(chosen->records.size(), "row", "rows")
                                        : plural(chosen->records.size(), "record", "records") + " at " + where;
    // The reading is told to the user with the names of the fields, so that a wrong guess can be
    // seen and set right with --map.
    shape = std::string(kind) + layout + ": read " + records + ": '" +
            joined(best.question) + "' as the question, " + choices_shown(best) + " as the choices, " + right +
            " as the right one" + (best.stage.empty() ? "" : ", '" + joined(best.stage) + "' as the stage") +
            (options.map.empty() ? "" : " (--map " + options.map + ")");
    (void)read;
}

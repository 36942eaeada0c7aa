// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Quiz JSON as quiz apps and study repositories keep it: arrays of question
// objects in many spellings, bare or under a key ("questions", "quiz", a
// category's name), the answer as an index, a letter, a text or a flag on
// each option.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"
#include "pack/readers/json.h"
#include "pack/text/html_text.h"

namespace {

using json::value;

// A key as written in any case, '_' and '-' aside: "correct_answer" is "correctanswer".
std::string key_of(std::string_view k) {
    std::string out;
    for (char c : k)
        if (c != '_' && c != '-' && c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

const std::vector<std::string_view> text_keys = {"question", "q", "questiontext", "prompt", "text", "stem", "title",
                                                  "body"};
const std::vector<std::string_view> option_keys = {"options", "choices", "answers", "alternatives",
                                                   "possibleanswers", "answeroptions", "variants", "answerchoices"};
const std::vector<std::string_view> answer_keys = {
    "answer",       "correct",       "correctanswer", "answerindex",  "correctindex", "correctoption",
    "right",        "rightanswer",   "solution",      "correctchoice", "key",          "correctanswers"};
const std::vector<std::string_view> wrong_keys = {"incorrect", "incorrectanswers", "wrong", "wronganswers",
                                                  "distractors", "otheranswers"};
const std::vector<std::string_view> stage_keys = {"category", "topic", "stage", "section", "subject", "difficulty"};
const std::vector<std::string_view> option_text_keys = {"text", "answer", "option", "value", "label", "content",
                                                        "answertext", "choice", "title"};
const std::vector<std::string_view> option_flag_keys = {"correct", "iscorrect", "right", "isright", "istrue",
                                                        "correctanswer", "answer"};
// Names of containers that say nothing about the stage.
const std::vector<std::string_view> plain_containers = {"questions", "quiz", "items", "data", "results",
                                                        "quizzes", "list", "questionlist", "entries", "cards",
                                                        "categories", "rounds", "sections", "topics", "levels"};

struct found_key {
    std::string name;  // as written
    const value* v = nullptr;
};

found_key find(const value& o, const std::vector<std::string_view>& keys) {
    for (std::string_view k : keys)
        for (const json::member& m : o.members)
            if (key_of(m.first) == k) return {m.first, &m.second};
    return {};
}

bool is_text(const value* v) { return v && (v->kind == value::string || v->kind == value::number); }

std::string text_of(const value& v) {
    if (v.kind == value::string) return v.s;
    if (v.kind == value::number) {
        char s[32];
        std::snprintf(s, sizeof s, "%.15g", v.n);
        return s;
    }
    return "";
}

// An object that holds a question: its text and its answers.
bool is_question(const value& v) {
    if (v.kind != value::object) return false;
    found_key t = find(v, text_keys);
    if (!t.v || t.v->kind != value::string) return false;
    found_key o = find(v, option_keys), w = find(v, wrong_keys);
    return (o.v && (o.v->kind == value::array || o.v->kind == value::object)) || (w.v && w.v->kind == value::array);
}

struct located {
    const value* q;
    std::string stage;
    const value* stage_at;
    std::string path;  // "questions[17]"
};

// The questions anywhere in the file, in order, each with the name of the
// group it is in: a key ("Science": [...]) or a group's own name.
void gather(const value& v, const std::string& stage, const value* stage_at, std::vector<located>& out,
            int depth, std::string& container, const std::string& path = "") {
    if (depth > 8) return;
    if (is_question(v)) {
        out.push_back({&v, stage, stage_at, path});
        return;
    }
    if (v.kind == value::array) {
        for (std::size_t i = 0; i < v.items.size(); ++i)
            gather(v.items[i], stage, stage_at, out, depth + 1, container, path + "[" + std::to_string(i) + "]");
        return;
    }
    if (v.kind != value::object) return;
    std::string here = stage;
    const value* here_at = stage_at;
    found_key name = find(v, {"name", "title", "category", "topic"});
    if (is_text(name.v)) {
        here = text_of(*name.v);
        here_at = name.v;
    }
    for (const json::member& m : v.members) {
        if (m.second.kind != value::array && m.second.kind != value::object) continue;
        std::string key = key_of(m.first);
        bool plain = std::find(plain_containers.begin(), plain_containers.end(), key) != plain_containers.end() ||
                     is_question(m.second);
        std::size_t before = out.size();
        // A key holding a list or a map of questions names their group.
        gather(m.second, plain ? here : m.first, plain ? here_at : &m.second, out, depth + 1, container,
               path + (path.empty() ? "" : ".") + m.first);
        if (out.size() > before && container.empty() && depth == 0) container = m.first;
    }
}

// The keys of the first objects in the file, to say what was found.
void keys_found(const value& v, std::vector<std::string>& keys, int depth) {
    if (depth > 4 || keys.size() >= 12) return;
    if (v.kind == value::object) {
        for (const json::member& m : v.members)
            if (std::find(keys.begin(), keys.end(), m.first) == keys.end() && keys.size() < 12) keys.push_back(m.first);
        for (const json::member& m : v.members) keys_found(m.second, keys, depth + 1);
    } else if (v.kind == value::array && !v.items.empty()) {
        keys_found(v.items.front(), keys, depth + 1);
    }
}

std::string plain(const std::string& s, const value& at, std::vector<problem>& problems) {
    if (s.find('<') == std::string::npos && s.find('&') == std::string::npos) return s;
    std::vector<std::string> unknown;
    std::string out = html_text(s, unknown);
    for (const std::string& u : unknown)
        problems.push_back({at.line, true, "unknown character reference " + u + " left as it is", at.column});
    return out;
}

struct option {
    imported_text text;
    std::string key;  // of an option map: "a", "b" ...
    int flag = -1;    // an option's own mark: 1 right, 0 wrong, -1 none
};

int flag_of(const value* v) {
    if (!v) return -1;
    if (v->kind == value::boolean) return v->b;
    if (v->kind == value::number) return v->n != 0;
    if (v->kind == value::string) {
        std::string s = key_of(v->s);
        if (s == "true" || s == "yes" || s == "1") return 1;
        if (s == "false" || s == "no" || s == "0") return 0;
    }
    return -1;
}

struct answer_reading {
    bool indexes = false, from_one = false;
    int numbers = 0, zeros = 0, at_count = 0;
};

}  // namespace

namespace {

void read_quiz_json(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                    std::string& shape) {
    choice_builder builder;
    builder.builder.fallback_name = o.name;
    value root;
    json::error e;
    if (!json::parse(bytes, root, e)) {
        problems.push_back({e.line, false, "not JSON: " + e.text, e.column});
        return;
    }
    std::vector<located> questions;
    std::string container;
    gather(root, "", nullptr, questions, 0, container);
    if (questions.empty()) {
        std::vector<std::string> keys;
        keys_found(root, keys, 0);
        std::string listed;
        for (const std::string& k : keys) listed += (listed.empty() ? "'" : ", '") + k + "'";
        bool objects = !keys.empty();
        if (!objects && root.kind == value::array && !root.items.empty()) {
            problems.push_back({root.items.front().line, false, "a question that is not an object: no questions read",
                                root.items.front().column});
            return;
        }
        problems.push_back({root.line, false,
                            std::string("no question of a shape that is read") +
                                (objects ? ": the objects have the keys " + listed : ": no objects in it") +
                                "; a question is an object with \"question\" (or \"text\", \"prompt\"), "
                                "\"options\" (or \"choices\", \"answers\") and \"answer\" (or \"correct\", "
                                "\"correctAnswer\": an index, a letter or the text), or \"correct_answer\" and "
                                "\"incorrect_answers\"",
                            root.column});
        return;
    }

    // Whether numbers count from 0 or 1, told from the whole file.
    answer_reading ar;
    for (const located& l : questions) {
        found_key a = find(*l.q, answer_keys), opts = find(*l.q, option_keys);
        if (!a.v || !opts.v || opts.v->kind != value::array) continue;
        // A number, or digits in a string that are none of the options' texts.
        double n = a.v->n;
        if (a.v->kind == value::string) {
            const std::string& s = a.v->s;
            bool digits = !s.empty() && s.size() < 4 &&
                          std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
            bool option = std::any_of(opts.v->items.begin(), opts.v->items.end(),
                                      [&](const value& o) { return is_text(&o) && text_of(o) == s; });
            if (!digits || option) continue;
            n = std::atof(s.c_str());
        } else if (a.v->kind != value::number) {
            continue;
        }
        ++ar.numbers;
        ar.zeros += n == 0;
        ar.at_count += n == static_cast<double>(opts.v->items.size());
    }
    ar.from_one = ar.zeros == 0 && (ar.at_count > 0 || ar.numbers >= 8);

    std::string first_shape;
    for (const located& l : questions) {
        const value& q = *l.q;
        found_key t = find(q, text_keys), opts = find(q, option_keys), a = find(q, answer_keys),
                  wrong = find(q, wrong_keys), st = find(q, stage_keys);
        choice_question cq;
        cq.record = l.path;
        cq.q = {std::string(without_number(plain(t.v->s, *t.v, problems))), t.v->line, t.v->column};
        std::vector<option> options;
        std::string how;  // how the right answer is given, for the shape
        if (opts.v && (!wrong.v || wrong.v->kind != value::array)) {
            if (opts.v->kind == value::array) {
                for (const value& item : opts.v->items) {
                    option op;
                    if (item.kind == value::object) {
                        found_key ot = find(item, option_text_keys), of = find(item, option_flag_keys);
                        if (!is_text(ot.v)) continue;
                        op.text = {plain(text_of(*ot.v), *ot.v, problems), ot.v->line, ot.v->column};
                        op.flag = flag_of(of.v);
                    } else if (is_text(&item)) {
                        op.text = {plain(text_of(item), item, problems), item.line, item.column};
                    } else {
                        continue;
                    }
                    options.push_back(op);
                }
            } else {
                for (const json::member& m : opts.v->members)
                    if (is_text(&m.second))
                        options.push_back(
                            {{plain(text_of(m.second), m.second, problems), m.second.line, m.second.column},
                             key_of(m.first)});
            }
            for (const option& op : options) {
                cq.answers.push_back(op.text);
                cq.right.push_back(false);
            }
            bool flagged = std::any_of(options.begin(), options.end(), [](const option& x) { return x.flag >= 0; });
            auto mark = [&](const value& v) {
                std::string s(trimmed(text_of(v)));
                for (std::size_t i = 0; i < options.size(); ++i)
                    if (!s.empty() && trimmed(options[i].text.text) == s) {
                        cq.right[i] = true;
                        how = "the text";
                        return true;
                    }
                for (std::size_t i = 0; i < options.size(); ++i)
                    if (!options[i].key.empty() && options[i].key == key_of(s)) {
                        cq.right[i] = true;
                        how = "a key of the options";
                        return true;
                    }
                if (v.kind == value::number ||
                    (!s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))) {
                    double n = v.kind == value::number ? v.n : std::atof(s.c_str());
                    double i = n - (ar.from_one ? 1 : 0);
                    how = ar.from_one ? "an index from 1" : "an index from 0";
                    if (i >= 0 && i < static_cast<double>(options.size()) && std::floor(i) == i) {
                        cq.right[static_cast<std::size_t>(i)] = true;
                        return true;
                    }
                    return false;
                }
                char c = s.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(s[0]))) : 0;
                if (c >= 'A' && c < 'A' + static_cast<int>(options.size())) {
                    cq.right[static_cast<std::size_t>(c - 'A')] = true;
                    how = "a letter";
                    return true;
                }
                return false;
            };
            bool named = true;
            if (a.v && a.v->kind == value::array) {
                for (const value& v : a.v->items) named = mark(v) && named;
            } else if (a.v && is_text(a.v)) {
                named = mark(*a.v);
            } else if (flagged) {
                for (std::size_t i = 0; i < options.size(); ++i) cq.right[i] = options[i].flag == 1;
                how = "a flag on each option";
            } else {
                problems.push_back(skipped(q.line, q.column, reason::damaged,
                                           "no right answer: \"answer\" (or \"correct\", \"correctAnswer\") or a "
                                           "\"correct\" flag on the options names it"));
                continue;
            }
            if (!named) {
                problems.push_back(skipped(a.v->line, a.v->column, reason::damaged,
                                           "the answer " + (a.v->kind == value::string ? "'" + a.v->s + "'" : text_of(*a.v)) +
                                               " names none of the " + std::to_string(options.size()) + " options"));
                continue;
            }
        } else {
            if (!is_text(a.v)) {
                problems.push_back(skipped(q.line, q.column, reason::damaged,
                                           "no right answer beside \"" + wrong.name + "\""));
                continue;
            }
            cq.answers.push_back({plain(text_of(*a.v), *a.v, problems), a.v->line, a.v->column});
            cq.right.push_back(true);
            for (const value& w : wrong.v->items)
                if (is_text(&w)) {
                    cq.answers.push_back({plain(text_of(w), w, problems), w.line, w.column});
                    cq.right.push_back(false);
                }
            how = "its text, beside the wrong ones";
        }
        if (first_shape.empty()) {
            std::string keys = "\"" + t.name + "\"";
            if (opts.v && (!wrong.v || wrong.v->kind != value::array)) keys += ", \"" + opts.name + "\"";
            if (a.v) keys += ", \"" + a.name + "\"";
            if (wrong.v && wrong.v->kind == value::array) keys += ", \"" + wrong.name + "\"";
            first_shape = "{" + keys + "}";
            if (!container.empty()) first_shape = "{\"" + container + "\": [" + first_shape + "]}";
            else if (root.kind == value::array) first_shape = "[" + first_shape + "]";
            first_shape = "quiz JSON " + first_shape + ", the right answer as " + how;
        }
        imported_text stage_name{"", q.line, q.column};
        std::string key;
        if (st.v && is_text(st.v)) {
            stage_name = {text_of(*st.v), st.v->line, st.v->column};
            key = "q:" + stage_name.text;
        } else if (!l.stage.empty()) {
            stage_name = {l.stage, l.stage_at ? l.stage_at->line : 0, l.stage_at ? l.stage_at->column : 0};
            key = "g:" + l.stage;
        }
        builder.add(key, stage_name, cq, problems);
    }
    shape = first_shape;
    out = builder.take(problems);
}

int looks_like_quiz_json(std::string_view bytes) {
    std::string_view t = trimmed(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes);
    if (t.empty() || (t.front() != '[' && t.front() != '{')) return 0;
    return 50;
}

}  // namespace

extern const format_info quiz_json_format{"json", "quiz JSON", {".json"}, looks_like_quiz_json, read_quiz_json};

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/opentdb.h"

#include <algorithm>
#include <cstdio>

#include "pack/readers/formats.h"
#include "pack/readers/json.h"
#include "pack/text/game_text.h"
#include "pack/text/html_text.h"

namespace {

// The value of one digit in the standard alphabet, or -1. '=' is -1 as well, so the caller has to
// recognise padding itself.
int base64_digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Strict decoding by groups of four characters into up to three bytes: line breaks, missing
// padding and foreign characters all fail. That strictness is what lets detect_encoding use it as
// a test. On failure `out` may hold a partial result; an empty string decodes to an empty one.
bool from_base64(const std::string& s, std::string& out) {
    if (s.size() % 4 != 0) return false;
    out.clear();
    for (std::size_t at = 0; at < s.size(); at += 4) {
        int pad = 0;
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            char c = s[at + i];
            int d = base64_digit(c);
            // Padding is taken only as the third or fourth character of the last group, and adds
            // zero bits. "TQ==" builds 0x4D0000 with two pads, so only the first byte, 'M', is
            // written.
            if (c == '=' && at + 4 == s.size() && i >= 2) {
                ++pad;
                d = 0;
            } else if (d < 0 || pad > 0) {
                // `pad > 0` refuses a digit after padding, as in "TQ=A".
                return false;
            }
            v = v << 6 | static_cast<unsigned>(d);
        }
        out += static_cast<char>(v >> 16 & 0xFF);
        if (pad < 2) out += static_cast<char>(v >> 8 & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return true;
}

// The value of one hexadecimal digit in either case, or -1 for another character.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The characters that percent-encoding may leave as they are. The tests are written out so that
// the answer does not depend on the locale.
bool unreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Percent-encoded text; in the legacy form '+' is a space.
bool from_percent(const std::string& s, bool legacy, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '%') {
            // Both digits must lie within the string: "%41" gives 4 * 16 + 1, 'A', while "%4"
            // fails.
            if (i + 2 >= s.size()) return false;
            int h = hex_digit(s[i + 1]), l = hex_digit(s[i + 2]);
            if (h < 0 || l < 0) return false;
            out += static_cast<char>(h * 16 + l);
            i += 2;
        } else if (legacy && c == '+') {
            out += ' ';
        } else if (unreserved(c)) {
            out += c;
        } else {
            // A raw space or other reserved character fails, which keeps ordinary sentences from
            // passing as percent-encoded text.
            return false;
        }
    }
    return true;
}

// The loop has no step of its own: next_code_point moves `at` forward, and a negative value marks
// a malformed sequence.
bool valid_utf8(std::string_view s) {
    for (std::size_t at = 0; at < s.size();)
        if (next_code_point(s, at) < 0) return false;
    return true;
}

// The string fields of one result that the pack reads.
const char* const text_fields[] = {"category", "type", "difficulty", "question", "correct_answer"};

// Collects the raw strings that detect_encoding judges. Fields that are absent or of another kind
// are passed over in silence here; question_of deals with them later.
void gather(const json::value& result, std::vector<std::string>& fields) {
    for (const char* name : text_fields)
        if (const json::value* v = result.get(name); v && v->kind == json::value::string) fields.push_back(v->s);
    if (const json::value* v = result.get("incorrect_answers"); v && v->kind == json::value::array)
        for (const json::value& a : v->items)
            if (a.kind == json::value::string) fields.push_back(a.s);
}

}  // namespace

// Decoded bytes must also be valid UTF-8, which rules out many words that only look like base64.
// Any encoding name other than the three tested is treated as HTML, and that branch always
// succeeds.
bool decode_field(const std::string& field, const std::string& encoding, std::string& out) {
    if (encoding == "base64") return from_base64(field, out) && valid_utf8(out);
    if (encoding == "url3986" || encoding == "legacy")
        return from_percent(field, encoding == "legacy", out) && valid_utf8(out);
    std::vector<std::string> unknown;
    out = html_text(field, unknown);
    return true;
}

// Guesses one encoding for all the fields together, from the most telling evidence to the least.
// HTML is the fallback, for an empty list too, as decoding it cannot fail and so proves nothing.
std::string detect_encoding(const std::vector<std::string>& fields) {
    if (fields.empty()) return "html";
    std::string out;
    auto all = [&](const char* encoding) {
        return std::all_of(fields.begin(), fields.end(),
                           [&](const std::string& f) { return decode_field(f, encoding, out); });
    };
    // The type field tells base64 from plain words that happen to be valid base64.
    bool base64 = all("base64");
    // Being decodable is not proof: "multiple" is itself eight valid base64 characters. Some field
    // must decode to one of the two known type words; otherwise the tests below go on.
    if (base64) {
        for (const std::string& f : fields)
            if (decode_field(f, "base64", out) && (out == "multiple" || out == "boolean")) return "base64";
    }
    auto any = [&](char c) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const std::string& f) { return f.find(c) != std::string::npos; });
    };
    // Plain words read the same in every encoding; a '%' or '+' tells.
    if (any('%') && all("url3986")) return "url3986";
    if ((any('%') || any('+')) && all("legacy")) return "legacy";
    return "html";
}

namespace {

// In the order the stages are to have; import_opentdb ranks a difficulty by its index here.
const char* const difficulty_names[] = {"easy", "medium", "hard"};

// Changes ASCII letters only, so the first byte of a longer UTF-8 sequence is left alone.
std::string capitalised(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

// The array of results of a response, or of the file itself; null, with
// the error told, when there is none.
const json::value* results_of(const json::value& root, std::vector<problem>& problems) {
    // The pointer returned leads into `root`, so it is good only while `root` lives. It equals
    // &root when the file is a bare array, and import_opentdb relies on that to label its records.
    const json::value* results = &root;
    if (root.kind == json::value::object) {
        const json::value* code = root.get("response_code");
        if (code && code->kind == json::value::number && code->n != 0) {
            char shown[32];
            // JSON numbers are held as floating point; this format shows a whole code without
            // decimals, as "5".
            std::snprintf(shown, sizeof shown, "%.15g", code->n);
            problems.push_back({code->line, false,
                                std::string("response_code ") + shown + ": the Open Trivia DB API sent no questions",
                                code->column});
            return nullptr;
        }
        results = root.get("results");
        if (!results) {
            problems.push_back({root.line, false, "no \"results\": not an Open Trivia DB response", root.column});
            return nullptr;
        }
    }
    if (results->kind != json::value::array) {
        problems.push_back({results->line, false, "the results are not an array", results->column});
        return nullptr;
    }
    return results;
}

// A question that has been read but not yet added, kept with its stage so that the list can be
// sorted first.
struct pending {
    std::string key;
    imported_text name;
    imported_question q;
};

// The texts of one result, decoded; the first that cannot be read skips the
// result, and `ok` turns false.
struct result_texts {
    // References only: the object must not outlive the result, the encoding or the problem list it
    // was made with.
    const json::value& r;
    const std::string& encoding;
    std::vector<problem>& problems;
    bool ok = true;

    imported_text operator()(const json::value* v, const char* name, bool required = true) {
        // Optional excuses only an absent field; one that is present but not a string still fails
        // below. The empty text takes the position of the result itself.
        if (!required && !v) return {"", r.line, r.column};
        if (!v || v->kind != json::value::string) {
            // Only the first failure in a result is reported. `ok` is never set back to true, so
            // the caller can read several fields and test it once.
            if (ok)
                problems.push_back(skipped(v ? v->line : r.line, v ? v->column : r.column, reason::damaged,
                                           std::string("no text \"") + name + "\" in this result"));
            ok = false;
            return {};
        }
        std::string plain;
        // HTML is converted here rather than through decode_field, which drops the list of unknown
        // references; here each becomes a warning at its field.
        if (encoding == "html") {
            std::vector<std::string> unknown;
            plain = html_text(v->s, unknown);
            for (const std::string& u : unknown)
                problems.push_back({v->line, true, "unknown character reference " + u + " left as it is", v->column});
        } else if (!decode_field(v->s, encoding, plain)) {
            if (ok)
                problems.push_back(skipped(v->line, v->column, reason::damaged,
                                           std::string("\"") + name + "\" is not valid in the " + encoding +
                                               " encoding"));
            ok = false;
            return {};
        }
        return {plain, v->line, v->column};
    }
};

// One result as a question of its stage; false, with the result skipped, when
// it is none the game can ask.
bool question_of(const json::value& r, const std::string& encoding, const std::string& stages, pending& p,
                 std::vector<problem>& problems) {
    if (r.kind != json::value::object) {
        problems.push_back(skipped(r.line, r.column, reason::damaged, "a result that is not an object"));
        return false;
    }
    result_texts text{r, encoding, problems};
    // Read first, so that a true/false question is named as such instead of being refused for
    // having too few wrong answers.
    imported_text type = text(r.get("type"), "type", false);
    if (!text.ok) return false;
    if (type.text == "boolean") {
        problems.push_back(
            skipped(r.line, r.column, reason::question_type, "a true/false question: the game asks four answers"));
        return false;
    }
    p.q.q = text(r.get("question"), "question");
    p.q.correct = text(r.get("correct_answer"), "correct_answer");
    imported_text category = text(r.get("category"), "category", false);
    imported_text difficulty = text(r.get("difficulty"), "difficulty", false);
    const json::value* wrong = r.get("incorrect_answers");
    // `text.ok` is tested first so that a result already reported gets no second problem; clearing
    // it sends both cases through the one exit below.
    if (text.ok && (!wrong || wrong->kind != json::value::array)) {
        problems.push_back(skipped(r.line, r.column, reason::damaged, "no array \"incorrect_answers\" in this result"));
        text.ok = false;
    }
    if (!text.ok) return false;
    if (wrong->items.size() < 3) {
        problems.push_back(skipped(r.line, r.column, reason::answer_count,
                                   std::to_string(wrong->items.size()) +
                                       " incorrect answers; the game asks three or more"));
        return false;
    }
    // The first three fill the fixed places and the others are appended: five wrong answers put
    // two in `more_wrong`.
    for (std::size_t w = 0; w < wrong->items.size(); ++w)
        (w < 3 ? p.q.wrong[w] : p.q.more_wrong.emplace_back()) = text(&wrong->items[w], "incorrect_answers");
    if (!text.ok) return false;
    // Only a warning: the result has the shape of a multiple-choice question whatever its type
    // says. A missing or empty type passes without remark.
    if (type.text != "multiple" && !type.text.empty())
        problems.push_back({type.line, true, "type \"" + type.text + "\" read as multiple choice", type.column});
    if (stages == "category") {
        p.key = category.text;
        p.name = category;
    } else {
        // The key stays as written, because the sort in import_opentdb compares it with the
        // lower-case names; only the title is capitalised.
        p.key = difficulty.text;
        p.name = {capitalised(difficulty.text), difficulty.line, difficulty.column};
    }
    return true;
}

}  // namespace

// Parses the JSON, finds the results, settles one encoding, turns each result into a pending
// question, sorts those and hands them to the builder. A failure before the questions are read
// returns an empty pack with the reason in `problems`; a single bad result is skipped and the
// others go on.
pack import_opentdb(std::string_view bytes, const import_options& options, std::vector<problem>& problems) {
    pack_builder builder;
    json::value root;
    json::error e;
    if (!json::parse(bytes, root, e)) {
        problems.push_back({e.line, false, "not JSON: " + e.text, e.column});
        // The move is spelled out because `p` is a member: returning it by name alone would copy
        // the pack.
        return std::move(builder.p);
    }
    const json::value* results = results_of(root, problems);
    if (!results) return std::move(builder.p);

    // "auto" is resolved once from the fields of all results, since a single short text seldom
    // shows its encoding. Any other option is used as given.
    std::string encoding = options.encoding;
    if (encoding == "auto") {
        std::vector<std::string> fields;
        for (const json::value& r : results->items) gather(r, fields);
        encoding = detect_encoding(fields);
    }
    std::vector<pending> questions;
    for (std::size_t i = 0; i < results->items.size(); ++i) {
        pending p;
        // The index counts skipped results too, so the label matches the position in the file:
        // "results[0]" in a response, "[0]" in a bare array.
        p.q.record = (results == &root ? "[" : "results[") + std::to_string(i) + "]";
        if (question_of(results->items[i], encoding, options.stages, p, problems)) questions.push_back(std::move(p));
    }
    if (options.stages != "category") {
        // Easy, medium and hard come first, in that order; any other difficulty after them.
        auto rank = [](const std::string& key) {
            // A name not in the list yields the end position, hence rank 3: "easy" is 0, "hard" is
            // 2, and an empty difficulty is 3.
            auto at = std::find(std::begin(difficulty_names), std::end(difficulty_names), key);
            return static_cast<int>(at - std::begin(difficulty_names));
        };
        // The stable sort keeps questions of equal rank in file order; with stages by category the
        // step is left out and file order holds throughout.
        std::stable_sort(questions.begin(), questions.end(), [&](const pending& a, const pending& b) {
            return std::min(rank(a.key), 3) < std::min(rank(b.key), 3);
        });
    }
    for (const pending& p : questions) builder.add(p.key, p.name, p.q, problems);
    return std::move(builder.p);
}

namespace {

int looks_like_opentdb(std::string_view bytes) {
    // A UTF-8 byte order mark would hide the opening bracket from the test below, so it is taken
    // off first.
    std::string_view t = trimmed(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes);
    if (t.empty() || (t.front() != '[' && t.front() != '{')) return 0;
    // One key anywhere in the text is enough; nothing is parsed, so malformed JSON can still be
    // claimed here and then be refused by import_opentdb.
    for (std::string_view key : {"\"incorrect_answers\"", "\"response_code\"", "\"results\""})
        if (t.find(key) != std::string_view::npos) return 90;
    return 0;
}

void read_opentdb(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                  std::string&) {
    out = import_opentdb(bytes, o, problems);
}

}  // namespace

// Without `extern` this const would be visible in this file alone.
extern const format_info opentdb_format{"opentdb", "Open Trivia DB", {".json"}, looks_like_opentdb, read_opentdb};

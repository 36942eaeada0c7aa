/*
 * Reads a JSON text into a tree of values by recursive descent. parse sets up a reader, whose
 * position moves forward through the text as parse_value calls itself for members and items and
 * hands strings and numbers to their own methods. Each value keeps the line and column where it
 * starts, so later complaints can point into the file. The first failure is recorded with its
 * position, and false then passes up through every level.
 */
#include "tools/pack/json.h"

#include <cstdlib>

#include "tools/pack/game_text.h"

namespace json {

// A linear search: with a repeated name the first member wins. The pointer leads into this value's
// own members, so it lasts only while they are unchanged.
const value* value::get(std::string_view key) const {
    for (const auto& [name, v] : members)
        if (name == key) return &v;
    return nullptr;
}

namespace {

struct reader {
    std::string_view text;
    std::size_t at = 0;
    int line = 1;
    std::size_t line_start = 0;
    error e;

    // Counts bytes from 1, not characters: an é earlier on the line moves the column by two.
    int column() const { return static_cast<int>(at - line_start) + 1; }

    // Keeps the first error only. It returns false so that callers can report and leave in one
    // statement.
    bool fail(const std::string& why) {
        if (e.text.empty()) e = {line, column(), why};
        return false;
    }

    // The one place that counts lines. That is enough, because a raw line feed inside a string is
    // refused as a control character.
    void skip_space() {
        while (at < text.size()) {
            char c = text[at];
            if (c == '\n') {
                ++line;
                line_start = at + 1;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                break;
            }
            ++at;
        }
    }

    // What follows the word is not looked at here: in "nullx" the x is refused by the caller,
    // which expects a comma, a closing bracket or the end.
    bool literal(std::string_view word) {
        if (text.substr(at, word.size()) != word) return fail("not a JSON value");
        at += word.size();
        return true;
    }

    // Moves on only when all four digits are good; after a failure the position still stands at
    // the first of them.
    int hex4() {
        if (text.size() - at < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text[at + i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return -1;
            v = v * 16 + d;
        }
        at += 4;
        return v;
    }

    bool string(std::string& out) {
        ++at;  // the opening quote
        for (;;) {
            if (at >= text.size()) return fail("string not closed before the end of the file");
            unsigned char c = static_cast<unsigned char>(text[at]);
            if (c == '"') {
                ++at;
                return true;
            }
            // This also stops raw line feeds and tabs, which JSON allows in strings only as
            // escapes.
            if (c < 0x20) return fail("control character in a string: write it as an escape");
            if (c == '\\') {
                if (++at >= text.size()) return fail("string not closed before the end of the file");
                char x = text[at++];
                switch (x) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    int u = hex4();
                    if (u < 0) return fail("\\u needs four hexadecimal digits");
                    char32_t cp = static_cast<char32_t>(u);
                    if (u >= 0xD800 && u <= 0xDBFF) {
                        int low = -1;
                        if (text.substr(at, 2) == "\\u") {
                            at += 2;
                            low = hex4();
                        }
                        if (low < 0xDC00 || low > 0xDFFF) return fail("\\u escape of half a surrogate pair");
                        cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                             (static_cast<char32_t>(low) - 0xDC00);
                    } else if (u >= 0xDC00 && u <= 0xDFFF) {
                        return fail("\\u escape of half a surrogate pair");
                    }
                    append_utf8(out, cp);
                    break;
                }
                default: return fail(std::string("unknown escape \\") + x);
                }
                continue;
            }
            std::size_t from = at;
            // next_code_point moves `at` past the character. On bad bytes it is set back, so that
            // the error's column is where the bad sequence begins.
            if (next_code_point(text, at) < 0) {
                at = from;
                return fail("invalid UTF-8 in a string: the file must be saved as UTF-8");
            }
            out.append(text.substr(from, at - from));
        }
    }

    bool number(double& out) {
        std::size_t from = at;
        // Errors point at the number's start, not at the character where reading stopped.
        auto bad = [&] {
            at = from;
            return fail("not a JSON number");
        };
        if (at < text.size() && text[at] == '-') ++at;
        auto digits = [&] {
            std::size_t start = at;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
            return at - start;
        };
        std::size_t first = at;
        std::size_t whole = digits();
        // JSON wants at least one digit and no leading zero: "0" and "-0.5" pass, "-" and "01" do
        // not.
        if (whole == 0 || (whole > 1 && text[first] == '0')) return bad();
        if (at < text.size() && text[at] == '.') {
            ++at;
            if (digits() == 0) return bad();
        }
        if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
            ++at;
            if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
            if (digits() == 0) return bad();
        }
        // strtod needs a terminated string, which a view into the text is not, hence the copy.
        out = std::strtod(std::string(text.substr(from, at - from)).c_str(), nullptr);
        return true;
    }

    bool parse_value(value& v, int depth) {
        skip_space();
        if (at >= text.size()) return fail("the file ends where a value should be");
        v.line = line;
        v.column = column();
        char c = text[at];
        if (c == '{' || c == '[') {
            // The outermost value has depth 0, so max_depth containers may be nested and the next
            // one fails. This bounds the recursion and with it the stack used.
            if (depth >= max_depth) return fail("nested deeper than " + std::to_string(max_depth) + " levels");
            bool is_object = c == '{';
            v.kind = is_object ? value::object : value::array;
            ++at;
            skip_space();
            char close = is_object ? '}' : ']';
            if (at < text.size() && text[at] == close) {
                ++at;
                return true;
            }
            for (;;) {
                if (is_object) {
                    // Needed after a comma. Since a member name must follow, {"a":1,} fails here;
                    // [1,] fails in parse_value, which finds no value at the bracket.
                    skip_space();
                    if (at >= text.size() || text[at] != '"') return fail("a member name in double quotes expected");
                    std::string name;
                    if (!string(name)) return false;
                    skip_space();
                    if (at >= text.size() || text[at] != ':') return fail("':' expected after a member name");
                    ++at;
                    v.members.push_back({std::move(name), value{}});
                    // The reference into the vector stays valid during the call, as the inner call
                    // grows only the child's own vectors.
                    if (!parse_value(v.members.back().second, depth + 1)) return false;
                } else {
                    v.items.emplace_back();
                    if (!parse_value(v.items.back(), depth + 1)) return false;
                }
                skip_space();
                if (at < text.size() && text[at] == ',') {
                    ++at;
                    continue;
                }
                if (at < text.size() && text[at] == close) {
                    ++at;
                    return true;
                }
                return fail(std::string("',' or '") + close + "' expected");
            }
        }
        if (c == '"') {
            v.kind = value::string;
            return string(v.s);
        }
        if (c == 't' || c == 'f') {
            v.kind = value::boolean;
            v.b = c == 't';
            return literal(v.b ? "true" : "false");
        }
        // Nothing is set for null: v keeps the kind that a fresh value{} has.
        if (c == 'n') return literal("null");
        if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = value::number;
            return number(v.n);
        }
        return fail("not a JSON value");
    }
};

}  // namespace

// After a failure `out` holds whatever was read up to that point, so callers must go by the
// result.
bool parse(std::string_view text, value& out, error& e) {
    reader r;
    r.text = text;
    // A byte order mark is not JSON, but editors write one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") r.at = r.line_start = 3;
    out = value{};
    bool ok = r.parse_value(out, 0);
    if (ok) {
        // One value must fill the whole text; only white space may follow it.
        r.skip_space();
        if (r.at < text.size()) ok = r.fail("text after the end of the JSON value");
    }
    e = r.e;
    return ok;
}

}  // namespace json

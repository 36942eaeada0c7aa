// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/json.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>
#include <iterator>
#include <nlohmann/json.hpp>

#include "pack/text/game_text.h"

namespace json {

// Builds a tree of values from a JSON text, each with the line and column where it starts. The
// nlohmann SAX events carry no positions, so parse feeds the library through an iterator that
// counts bytes into the builder, and each event works back from that count to its value's first
// byte. The builder keeps the open containers on a stack and hangs each new value under the top
// one; depth is checked as a container opens. The first failure stops the parse and is the one
// kept. Repeated keys all stay in the tree, and a lookup returns the first.
const value* value::get(std::string_view key) const {
    for (const auto& [name, v] : members)
        if (name == key) return &v;
    return nullptr;
}

namespace {

// Reads the text a byte at a time for nlohmann's lexer and counts what it has
// taken, so that each value can be placed: the SAX events carry no positions.
struct counting_iterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    // Points at the builder's own count, so copies of the iterator made inside the library still
    // advance one shared number.
    std::size_t* taken = nullptr;

    reference operator*() const { return *at; }
    counting_iterator& operator++() {
        ++at;
        ++*taken;
        return *this;
    }
    counting_iterator operator++(int) {
        counting_iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const counting_iterator& o) const { return at == o.at; }
    bool operator!=(const counting_iterator& o) const { return at != o.at; }
};

bool number_char(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

class builder : public nlohmann::json_sax<nlohmann::json> {
public:
    // Records the offset at which each line begins, in rising order, which place_of needs for its
    // binary search.
    builder(std::string_view t, value& root, error& e) : text(t), root(root), e(e) {
        line_starts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') line_starts.push_back(i + 1);
    }

    std::size_t taken = 0;

    // A literal is read exactly to its last byte, so its start is the count less its length: with
    // 9 bytes taken, a null began at offset 5.
    bool null() override { return scalar(value::null, 4); }
    bool boolean(bool b) override {
        value* v = place(value::boolean, taken - (b ? 4 : 5));
        if (v) v->b = b;
        return v != nullptr;
    }
    bool number_integer(number_integer_t n) override { return number(static_cast<double>(n)); }
    bool number_unsigned(number_unsigned_t n) override { return number(static_cast<double>(n)); }
    bool number_float(number_float_t n, const string_t&) override { return number(n); }
    bool string(string_t& s) override {
        value* v = place(value::string, string_start());
        if (v) v->s = std::move(s);
        return v != nullptr;
    }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(value::object); }
    bool key(string_t& k) override {
        // Held until the value's own event arrives; place then moves it into the new member,
        // before a nested object can bring its next key.
        pending_key = std::move(k);
        return true;
    }
    bool end_object() override {
        stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(value::array); }
    bool end_array() override {
        stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." less its prefixes.
        std::string why = ex.what();
        // Cuts up to "] ", then up to the first ": " after the position, leaving "syntax error
        // ...". The position is dropped because fail works out its own.
        if (std::size_t b = why.find("] "); b != std::string::npos) why.erase(0, b + 2);
        if (why.compare(0, 15, "parse error at ") == 0)
            if (std::size_t c = why.find(": "); c != std::string::npos) why.erase(0, c + 2);
        // The lexer has read the character it stopped at; a number too large is told where it starts.
        std::size_t at = position > 0 ? position - 1 : 0;
        // 406 is the library's number overflow. In "[1e999]" the walk goes back over the number's
        // characters to offset 1, so the error is told at column 2.
        if (ex.id == 406) {
            if (at < text.size() && !number_char(text[at]) && at > 0) --at;
            while (at > 0 && number_char(text[at - 1])) --at;
        }
        fail(at, shown(why));
        return false;
    }

    // The parser quotes what it last read: bytes that are not text, or are
    // control characters, as \xNN.
    static std::string shown(std::string_view why) {
        std::string out;
        for (std::size_t at = 0; at < why.size();) {
            std::size_t from = at;
            long c = next_code_point(why, at);
            // Printable characters are copied with their bytes unchanged; for the rest each byte
            // is written apart, so a newline becomes \x0A.
            if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0)) {
                out.append(why.substr(from, at - from));
                continue;
            }
            for (std::size_t i = from; i < at; ++i) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(why[i]));
                out += hex;
            }
        }
        return out;
    }

    void fail(std::size_t offset, const std::string& why) {
        // An empty text means no failure yet, so the first reason stays and later ones are
        // dropped.
        if (!e.text.empty()) return;
        auto [line, column] = place_of(offset);
        e = {line, column, why};
    }

private:
    std::string_view text;
    value& root;
    error& e;
    std::vector<std::size_t> line_starts;
    // These point into the vectors of parent values. They stay valid because only the top
    // container grows, and no pointer to one of its children is held while it does.
    std::vector<value*> stack;
    std::string pending_key;
    bool started = false;

    std::pair<int, int> place_of(std::size_t offset) const {
        auto after = std::upper_bound(line_starts.begin(), line_starts.end(), offset);
        std::size_t line = static_cast<std::size_t>(after - line_starts.begin());
        return {static_cast<int>(line), static_cast<int>(offset - line_starts[line - 1]) + 1};
    }

    // The opening quote of the string whose closing quote was the last byte read.
    std::size_t string_start() const {
        // Starts at the byte before the closing quote, which for "" is already the opening one. A
        // quote after an odd number of backslashes is escaped and belongs to the string.
        std::size_t i = taken >= 2 ? taken - 2 : 0;
        for (; i > 0; --i) {
            if (text[i] != '"') continue;
            std::size_t slashes = 0;
            while (slashes < i && text[i - 1 - slashes] == '\\') ++slashes;
            if (slashes % 2 == 0) break;
        }
        return i;
    }

    value* place(value::kind_t kind, std::size_t offset) {
        value* v;
        if (!started) {
            started = true;
            v = &root;
        } else {
            value* parent = stack.back();
            if (parent->kind == value::array) {
                parent->items.emplace_back();
                v = &parent->items.back();
            } else {
                parent->members.push_back({std::move(pending_key), {}});
                v = &parent->members.back().second;
            }
        }
        *v = value{};
        v->kind = kind;
        auto [line, column] = place_of(offset);
        v->line = line;
        v->column = column;
        return v;
    }

    bool scalar(value::kind_t kind, std::size_t length) { return place(kind, taken - length) != nullptr; }

    bool number(double n) {
        // The lexer has read one byte past the number, unless the text ended.
        std::size_t end = taken;
        // In "[12]" four bytes are taken when the event comes, the last being ']', so end steps
        // back to 3 and start walks to 1. In a bare "12" the last byte is a digit and end stays at
        // 2.
        if (end > 0 && !number_char(text[end - 1])) --end;
        std::size_t start = end;
        while (start > 0 && number_char(text[start - 1])) --start;
        value* v = place(value::number, start);
        v->n = n;
        return true;
    }

    bool open(value::kind_t kind) {
        // Checked before place, so the container that would be number 65 is refused without being
        // added to the tree.
        if (stack.size() >= static_cast<std::size_t>(max_depth)) {
            fail(taken - 1, "nested deeper than " + std::to_string(max_depth) + " levels");
            return false;
        }
        stack.push_back(place(kind, taken - 1));
        return true;
    }
};

}  // namespace

bool parse(std::string_view text, value& out, error& e) {
    // Both results are cleared first. The builder writes straight into `out`, so after a failure
    // it holds whatever was read up to that point.
    out = value{};
    e = error{};
    builder b(text, out, e);
    counting_iterator first{text.data(), &b.taken}, last{text.data() + text.size(), &b.taken};
    bool ok = nlohmann::json::sax_parse(first, last, &b);
    // Gives a reason when the parse stopped without recording one, so that false comes with a
    // text.
    if (!ok && e.text.empty()) b.fail(b.taken > 0 ? b.taken - 1 : 0, "not JSON");
    return ok;
}

}  // namespace json

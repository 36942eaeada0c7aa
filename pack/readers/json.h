// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A small JSON reader, for files nobody vouches for: depth and size are bounded.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace json {

struct member;

struct value {
    enum kind_t { null, boolean, number, string, array, object } kind = null;
    bool b = false;
    double n = 0;
    std::string s;                                       // string
    std::vector<value> items;                            // array
    std::vector<member> members;                         // object, in file order
    int line = 0, column = 0;                            // where it starts, from 1

    // The first member called `key`, or null (also when this is no object).
    const value* get(std::string_view key) const;
};

// A pair of its own: a pair's value must be complete where it is named.
struct member {
    std::string first;
    value second;
};

constexpr int max_depth = 64;

struct error {
    int line = 0, column = 0;
    std::string text;
};

// Reads one JSON text. False on anything that is not JSON (RFC 8259), on
// nesting deeper than max_depth, and on invalid UTF-8 in a string.
bool parse(std::string_view text, value& out, error& e);

}  // namespace json

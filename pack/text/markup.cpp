// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/text/markup.h"

#include <libxml/HTMLparser.h>

#include <algorithm>
#include <cctype>

namespace {

// Looks for leftover LaTeX or HTML by scanning the characters, without a parser. markup_in asks
// latex first and html only when that finds nothing; each stops at its first find and gives it
// back named and quoted by `shown`, or gives an empty string.
bool is_alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// What is quoted of a finding: from `at` to its end, or a little of it.
std::string shown(std::string_view text, std::size_t at, std::size_t end) {
    // At most 40 bytes are quoted, and an `end` past the text is brought back to it.
    end = std::min({end, text.size(), at + 40});
    return "'" + std::string(text.substr(at, end - at)) + "'";
}

std::string latex(std::string_view t) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] == '\\' && (t[i + 1] == '(' || t[i + 1] == '[')) {
            // A formula that is never closed is quoted from its opening to the end of the text.
            std::size_t end = t.find(t[i + 1] == '(' ? "\\)" : "\\]", i + 2);
            return "LaTeX " + shown(t, i, end == std::string_view::npos ? t.size() : end + 2);
        }
        if (t[i] == '\\' && is_alpha(t[i + 1])) {
            std::size_t end = i + 1;
            while (end < t.size() && is_alpha(t[end])) ++end;
            // A command needs two letters or more: "\n" is passed over, "\pi" is taken.
            if (end - i < 3) continue;
            if (end < t.size() && t[end] == '{') {
                // The argument is quoted with its command, up to the first '}': "\sqrt{2}" is
                // shown whole.
                std::size_t close = t.find('}', end);
                end = close == std::string_view::npos ? t.size() : close + 1;
            }
            return "LaTeX " + shown(t, i, end);
        }
        if ((t[i] == '^' || t[i] == '_') && t[i + 1] == '{') {
            std::size_t close = t.find('}', i);
            // Takes in the byte before the sign, so that "x^{2}" is shown with its x; at the start
            // of the text there is none.
            std::size_t from = i > 0 ? i - 1 : i;
            return "LaTeX " + shown(t, from, close == std::string_view::npos ? t.size() : close + 1);
        }
        if (t[i] == '$' && t[i + 1] == '$') return "LaTeX " + shown(t, i, t.find("$$", i + 2) + 2);
    }
    return "";
}

bool html_tag(std::string_view name) {
    static const char* const tags[] = {"a",   "b",     "br",   "div", "em", "font", "h1",     "h2",  "h3",
                                       "h4",  "hr",    "i",    "img", "li", "ol",   "p",      "pre", "s",
                                       "span", "strong", "sub", "sup", "table", "td", "tr", "u", "ul", "code",
                                       "small", "big", "blockquote", "strike", "center", "tt"};
    std::string lower(name);
    // The table is in lower case, so "<BR>" is found like "<br>".
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::any_of(std::begin(tags), std::end(tags), [&](const char* t) { return lower == t; });
}

std::string html(std::string_view t) {
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] == '<') {
            // Steps over the '/' of a closing tag, so "</b>" is looked up as "b".
            std::size_t at = i + 1 + (t[i + 1] == '/');
            std::size_t end = at;
            while (end < t.size() && std::isalnum(static_cast<unsigned char>(t[end]))) ++end;
            // Keeps comparisons out: in "a < b" no name follows the '<', and in "x<y" the name is
            // not in the table.
            if (end == at || !html_tag(t.substr(at, end - at))) continue;
            if (end < t.size() && t[end] != '>' && t[end] != ' ' && t[end] != '/') continue;
            std::size_t close = t.find('>', end);
            // A '<' whose '>' is missing or more than 200 bytes away is not taken for a tag.
            if (close == std::string_view::npos || close - i > 200) continue;
            return "HTML " + shown(t, i, close + 1);
        }
        if (t[i] == '&') {
            std::size_t end = i + 1;
            if (end < t.size() && t[end] == '#') ++end;
            std::size_t start = end;
            while (end < t.size() && std::isalnum(static_cast<unsigned char>(t[end]))) ++end;
            if (end == start || end >= t.size() || t[end] != ';') continue;
            // An unknown name is told by the readers that decode references.
            std::string name(t.substr(start, end - start));
            // `start` lies past i + 1 only when a '#' was skipped, so "&#39;" counts without a
            // lookup while "&nbsp;" is looked up by name.
            bool known = start > i + 1 || htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
            if (known) return "HTML " + shown(t, i, end + 1);
        }
    }
    return "";
}

}  // namespace

std::string markup_in(std::string_view text) {
    // LaTeX is told even when an HTML tag stands earlier in the text.
    std::string found = latex(text);
    return found.empty() ? html(text) : found;
}

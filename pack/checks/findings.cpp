// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/checks/findings.h"

#include <cstdio>
#include <map>
#include <string>

#include "pack/text/words.h"

namespace {

// The key at_most_of_a_kind groups by. Severity comes first, so an error and a warning with the
// same words are counted apart.
std::string kind_of(const problem& p) {
    if (!p.kind.empty()) return std::string(p.warning ? "w" : "e") + p.kind;
    // Cutting at the first quote, digit or bracket drops what varies: "question block of 4
    // lines..." and "question block of 6 lines..." both give "question block of ". With none of
    // these the whole text is the key.
    std::size_t end = p.text.find_first_of("'\"0123456789(");
    return std::string(p.warning ? "w" : "e") + static_cast<char>('a' + static_cast<int>(p.why)) +
           p.text.substr(0, end);
}

// The first words of a question, some 40 characters of it.
std::string first_words(const std::string& q) {
    constexpr std::size_t shown = 40;
    if (q.size() <= shown) return q;
    // Lengths here are bytes. A space at index 40 still counts, and one before index 20 is passed
    // over for a plain cut at 40, so that a long word does not leave almost nothing.
    std::size_t cut = q.rfind(' ', shown);
    if (cut == std::string::npos || cut < shown / 2) cut = shown;
    while (cut < q.size() && (static_cast<unsigned char>(q[cut]) & 0xC0) == 0x80) ++cut;  // a whole character
    return q.substr(0, cut) + "...";
}

std::string json_text(const std::string& s) {
    std::string out = "\"";
    // Unsigned, or bytes of UTF-8 from 0x80 up could be negative and pass for control characters;
    // they are copied as they are.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char e[8];
            std::snprintf(e, sizeof e, "\\u%04x", c);
            out += e;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

// `at` must be a line of `b`. The severity is always warning; `note` only marks it further.
problem finding(const block& b, std::size_t at, const char* kind, const std::string& text, bool note) {
    const source_line& l = b.lines[at];
    problem p{l.number, true, text, l.column};
    p.kind = kind;
    p.note = note;
    locate(p, b);
    return p;
}

void locate(problem& p, const block& b) {
    // What is already filled in stays, so a second call changes nothing.
    if (!p.record.empty() || !p.question.empty() || b.lines.empty()) return;
    p.record = b.record;
    p.question = first_words(b.lines[0].text);
}

std::string question_named(const block& b) {
    std::string where = b.record.empty() ? "the question at line " + std::to_string(b.lines[0].number) : b.record;
    return where + " (\"" + first_words(b.lines[0].text) + "\")";
}

std::string kind_name(const problem& p) {
    if (!p.kind.empty()) return p.kind;
    return p.skipped ? "skipped" : "other";
}

std::string kinds_counted(const std::vector<problem>& problems) {
    std::vector<std::pair<std::string, int>> counts;
    for (const problem& p : problems) {
        if (p.kind.empty()) continue;
        std::string k = p.kind;
        // A linear search keeps the order of first appearance, which a map would lose.
        auto at = counts.begin();
        while (at != counts.end() && at->first != k) ++at;
        if (at == counts.end())
            counts.push_back({k, 1});
        else
            ++at->second;
    }
    std::string out;
    for (const auto& [k, n] : counts) out += (out.empty() ? "" : ", ") + std::to_string(n) + " " + k;
    return out;
}

std::vector<problem> at_most_of_a_kind(const std::vector<problem>& problems, bool quiet, bool all) {
    struct count {
        int shown = 0, left = 0;
        std::size_t first_left = 0;
    };
    std::map<std::string, count> kinds;
    std::vector<problem> out;
    std::vector<std::string> order;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const problem& p = problems[i];
        if (quiet && p.warning) continue;
        count& c = kinds[kind_of(p)];
        if (all || c.shown < most_of_a_kind) {
            ++c.shown;
            out.push_back(p);
            continue;
        }
        // With 23 of a kind, 20 are shown, `left` ends at 3 and `first_left` is the index of the
        // 21st.
        if (c.left++ == 0) {
            c.first_left = i;
            order.push_back(kind_of(p));
        }
    }
    for (const std::string& k : order) {
        const count& c = kinds[k];
        const problem& first = problems[c.first_left];
        // The copy keeps the line, severity and kind of the first one left out, so kinds_counted
        // on this result would count it as one finding; count the full list instead.
        problem more = first;
        more.text = std::to_string(c.left) + " more " + (first.warning ? "warnings" : "errors") +
                    " of this kind from here on, not shown (--all shows them): " + first.text;
        out.push_back(more);
    }
    return out;
}

std::string json_line(const std::string& file, const problem& p) {
    // `note` is tested before `warning` because finding() sets both on a note. Newlines in the
    // texts are escaped by json_text, which keeps the object on one line.
    return "{\"file\":" + json_text(file) + ",\"line\":" + std::to_string(p.line) +
           ",\"column\":" + std::to_string(p.column) + ",\"record\":" + json_text(p.record) +
           ",\"kind\":" + json_text(kind_name(p)) + ",\"severity\":\"" +
           (p.note ? "note" : p.warning ? "warning" : "error") + "\",\"message\":" + json_text(p.text) +
           ",\"question\":" + json_text(p.question) + "}";
}

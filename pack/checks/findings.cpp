// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/checks/findings.h"

#include <map>
#include <string>

namespace {

std::string kind_of(const problem& p) {
    std::size_t end = p.text.find_first_of("'\"0123456789(");
    return std::string(p.warning ? "w" : "e") + static_cast<char>('a' + static_cast<int>(p.why)) +
           p.text.substr(0, end);
}

}  // namespace

std::vector<problem> at_most_of_a_kind(const std::vector<problem>& problems, bool quiet) {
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
        if (c.shown < most_of_a_kind) {
            ++c.shown;
            out.push_back(p);
            continue;
        }
        if (c.left++ == 0) {
            c.first_left = i;
            order.push_back(kind_of(p));
        }
    }
    for (const std::string& k : order) {
        const count& c = kinds[k];
        const problem& first = problems[c.first_left];
        problem more = first;
        more.text = std::to_string(c.left) + " more " + (first.warning ? "warnings" : "errors") +
                    " of this kind from here on, not shown: " + first.text;
        out.push_back(more);
    }
    return out;
}

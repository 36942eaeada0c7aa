// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Each kind of warning against questions an editor has labelled: a warning
// earns its place by being right, and notes are what could not be.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pack/checks/check.h"
#include "pack/checks/findings.h"
#include "pack/checks/give_aways.h"

namespace {

struct labelled {
    pack p;
    std::map<int, std::string> label;  // by the question's line in the data file
};

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        std::size_t bar = line.find(" | ", at);
        out.push_back(line.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) return out;
        at = bar + 3;
    }
}

labelled read_labelled() {
    std::ifstream in(std::string(MARVOLAN_SOURCE_DIR) + "/tests/pack/give_aways_labelled.txt");
    labelled out;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.rfind("# ", 0) == 0) {
            out.p.stages.push_back({{n, line, 0}, line.substr(2), {}});
            continue;
        }
        std::vector<std::string> f = fields(line);
        if (f.size() != 6) continue;
        block b;
        for (std::size_t i = 1; i < 6; ++i) b.lines.push_back({n, f[i], static_cast<int>(i)});
        out.p.stages.back().blocks.push_back(b);
        out.label[n] = f[0];
    }
    return out;
}

struct figures {
    int found = 0, right = 0, labelled = 0;
    double precision() const { return found ? static_cast<double>(right) / found : 1; }
    double recall() const { return labelled ? static_cast<double>(right) / labelled : 1; }
};

}  // namespace

TEST(check_precision, every_warning_kind_is_mostly_right_on_labelled_questions) {
    labelled set = read_labelled();
    ASSERT_GE(set.label.size(), 300u) << "the labelled questions";
    std::vector<problem> found;
    check_duplicates(set.p, found);
    check_give_aways(set.p, found);

    // A question is counted once a kind, however many findings of it.
    std::set<std::pair<int, std::string>> told;
    for (const problem& p : found) told.insert({p.line, p.kind});
    std::map<std::string, figures> by_kind;
    for (const auto& [line, kind] : told) {
        figures& f = by_kind[kind];
        ++f.found;
        const std::string& l = set.label[line];
        // A note is right when it falls on a give-away of any kind.
        f.right += l == kind || (kind == kinds::form || kind == kinds::answer_reused ? l != "-" : false);
    }
    for (const auto& [line, l] : set.label)
        if (l != "-") ++by_kind[l].labelled;

    // What was told wrongly or missed, for the message.
    std::string all;
    for (const auto& [line, l] : set.label) {
        bool warned = false;
        for (const auto& [at, kind] : told)
            if (at == line && kind == l) warned = true;
        if (l != "-" && !warned) all += "missed " + l + " at line " + std::to_string(line) + "\n";
    }
    for (const auto& [line, kind] : told)
        if (set.label[line] != kind && kind != kinds::form && kind != kinds::answer_reused)
            all += "told " + kind + " at line " + std::to_string(line) + "\n";
    for (const auto& [kind, f] : by_kind) {
        char row[160];
        std::snprintf(row, sizeof row, "%-20s told %3d, right %3d, labelled %3d: precision %.2f, recall %.2f\n",
                      kind.c_str(), f.found, f.right, f.labelled, f.precision(), f.recall());
        all += row;
    }
    std::printf("%s", all.c_str());
    for (const char* kind : {kinds::answer_in_question, kinds::names_another, kinds::rounding, kinds::near_copy}) {
        const figures& f = by_kind[kind];
        EXPECT_GE(f.precision(), 0.8) << kind << "\n" << all;
        EXPECT_GE(f.recall(), 0.6) << kind << "\n" << all;
    }
    // What stayed a note would not be a warning worth reading.
    for (const char* kind : {kinds::form, kinds::answer_reused}) {
        EXPECT_GT(by_kind[kind].found, 0) << kind << "\n" << all;
        EXPECT_LT(by_kind[kind].precision(), 0.8) << kind << "\n" << all;
    }
    for (const problem& p : found) {
        bool note = p.kind == kinds::form || p.kind == kinds::answer_reused;
        EXPECT_EQ(p.note, note) << p.kind;
    }
}

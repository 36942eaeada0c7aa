// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The shipped questions' difficulties (data/questions/difficulty.txt): one
// entry for every question, and stages that get harder one after another.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pack/model.h"
#include "pack/readers/source.h"
#include "support/run.h"

namespace {

// Checks a rating file against the question pack it rates, gathering each fault as a line of text
// instead of stopping at the first. The pack is read from its source and the ratings from theirs;
// the two are then matched by stage and question, and the ratings are compared from stage to
// stage. One test runs this on the shipped files and expects no findings, the other on small
// faulty ratings and expects a set number.
const std::string question_dir = std::string(MARVOLAN_SOURCE_DIR) + "/data/questions/";

struct rated_question {
    // Line in the rating file, counted from 1, for use in findings.
    int line = 0;
    std::string stage, question;
    int difficulty = 0;
};

// "# Stage" lines, then "DIFFICULTY TOPIC QUESTION" lines; blank lines between.
std::vector<rated_question> read_difficulties(const std::string& text, std::vector<std::string>& findings) {
    std::vector<rated_question> out;
    std::istringstream in(text);
    std::string stage;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counts blank lines and titles too, so that findings give the file's real line numbers.
        ++number;
        if (line.empty()) continue;
        if (line.rfind("# ", 0) == 0) {
            stage = line.substr(2);
            continue;
        }
        // The search starts after the digit and its space. In "1 t Easy" it finds index 3 and the
        // question starts at 4; in "1 Easy" it finds nothing, so the line is refused. An index of
        // 2 would mean an empty topic.
        std::size_t topic_end = line.find(' ', 2);
        bool well_formed = line.size() > 2 && line[0] >= '1' && line[0] <= '5' && line[1] == ' ' &&
                           topic_end != std::string::npos && topic_end > 2 && topic_end + 1 < line.size();
        // An entry above the first stage title is refused as well, having no stage to belong to.
        if (!well_formed || stage.empty()) {
            findings.push_back(std::to_string(number) + ": not a stage title nor \"DIFFICULTY TOPIC QUESTION\"");
            continue;
        }
        out.push_back({number, stage, line.substr(topic_end + 1), line[0] - '0'});
    }
    return out;
}

// Every question of the pack has exactly one entry, under its own stage, and
// every entry is a question of the pack.
std::vector<std::string> unmatched(const pack& p, const std::vector<rated_question>& rated) {
    std::vector<std::string> findings;
    std::map<std::pair<std::string, std::string>, int> entries;
    for (const rated_question& r : rated) {
        // Testing for exactly 2 reports a question once, however many more entries it has.
        if (++entries[{r.stage, r.question}] == 2)
            findings.push_back(std::to_string(r.line) + ": a second entry for \"" + r.question + "\"");
    }
    for (const stage& s : p.stages) {
        for (const block& b : s.blocks) {
            // A block's first line is its question. Matched entries are erased, so what is left
            // after the loops belongs to no question, and a question standing twice in one stage
            // would be reported at its second place.
            auto at = entries.find({s.name, b.lines.front().text});
            if (at == entries.end())
                findings.push_back("no entry for \"" + b.lines.front().text + "\" in " + s.name);
            else
                entries.erase(at);
        }
    }
    for (const auto& [key, count] : entries)
        findings.push_back("an entry for a question that " + key.first + " does not have: \"" + key.second + "\"");
    return findings;
}

// Stage n (from 0) has the band n+1 to n+2; a question may stray one step out
// of it, and each stage's mean is above the one before.
std::vector<std::string> out_of_order(const pack& p, const std::vector<rated_question>& rated) {
    std::vector<std::string> findings;
    double previous_mean = 0;
    for (std::size_t n = 0; n < p.stages.size(); ++n) {
        const std::string& name = p.stages[n].name;
        // The first stage has the band 1 to 2 and accepts up to 3; the second has 2 to 3 and
        // accepts 1 to 4. A 4 in the first stage is therefore a finding.
        int low = static_cast<int>(n) + 1, high = low + 1, sum = 0, count = 0;
        for (const rated_question& r : rated) {
            if (r.stage != name) continue;
            sum += r.difficulty;
            ++count;
            if (r.difficulty < low - 1 || r.difficulty > high + 1)
                findings.push_back(std::to_string(r.line) + ": difficulty " + std::to_string(r.difficulty) +
                                   " in " + name + ", whose band is " + std::to_string(low) + " to " +
                                   std::to_string(high));
        }
        // A stage without ratings leaves the previous mean alone, so the next rated stage is
        // compared with the last one that had any. The missing entries are reported by
        // unmatched().
        if (count == 0) continue;
        double mean = static_cast<double>(sum) / count;
        // Equal means count as a fault too: 2 after 2 is reported.
        if (n > 0 && mean <= previous_mean)
            findings.push_back(name + " is no harder than the stage before it: mean " + std::to_string(mean) +
                               " after " + std::to_string(previous_mean));
        previous_mean = mean;
    }
    return findings;
}

// Later checks run even after earlier ones found something, so one mistake can give two findings:
// a malformed line is reported by the reader, and its question then has no entry.
std::vector<std::string> all_findings(const std::string& source, const std::string& difficulties) {
    std::vector<problem> problems;
    pack p = read_source(source, problems);
    std::vector<std::string> findings;
    for (const problem& pr : problems) findings.push_back("source " + std::to_string(pr.line) + ": " + pr.text);
    std::vector<rated_question> rated = read_difficulties(difficulties, findings);
    for (const std::string& f : unmatched(p, rated)) findings.push_back(f);
    for (const std::string& f : out_of_order(p, rated)) findings.push_back(f);
    return findings;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(question_difficulty, the_shipped_questions_are_rated_and_get_harder) {
    std::vector<std::string> findings =
        all_findings(slurp(question_dir + "marvolan.txt"), slurp(question_dir + "difficulty.txt"));
    EXPECT_TRUE(findings.empty()) << joined(findings);
}

TEST(question_difficulty, finds_what_is_wrong_with_a_rating_file) {
    // Two stages, the first with two questions and the second with one; each case below rates
    // these three.
    const std::string source =
        "# One\n\nEasy\nA\nB\nC\nD\n\nAlso easy\nA\nB\nC\nD\n\n"
        "# Two\n\nHarder\nA\nB\nC\nD\n";
    struct case_ {
        const char* what;
        std::string difficulties;
        std::size_t findings;
    } cases[] = {
        {"all in order", "# One\n1 t Easy\n2 t Also easy\n\n# Two\n3 t Harder\n", 0},
        {"a question with no entry", "# One\n1 t Easy\n\n# Two\n3 t Harder\n", 1},
        {"an entry under the wrong stage", "# One\n1 t Easy\n\n# Two\n3 t Harder\n2 t Also easy\n", 2},
        {"an entry twice", "# One\n1 t Easy\n1 t Easy\n2 t Also easy\n\n# Two\n3 t Harder\n", 1},
        {"an entry for an edited question", "# One\n1 t Easy\n2 t Also easy!\n\n# Two\n3 t Harder\n", 2},
        {"a stage no harder than the one before", "# One\n2 t Easy\n2 t Also easy\n\n# Two\n2 t Harder\n", 1},
        {"two steps outside its band", "# One\n1 t Easy\n4 t Also easy\n\n# Two\n3 t Harder\n", 1},
        {"a line of another form", "# One\n1 Easy\n2 t Also easy\n\n# Two\n3 t Harder\n", 2},
        {"a difficulty out of range", "# One\n1 t Easy\n2 t Also easy\n\n# Two\n6 t Harder\n", 2},
    };
    // The counts include knock-on findings. An entry under the wrong stage gives 2, one missing
    // where it belongs and one surplus where it stands; a difficulty of 6 gives 2, since the
    // refused line leaves "Harder" without an entry.
    for (const case_& c : cases) {
        std::vector<std::string> findings = all_findings(source, c.difficulties);
        EXPECT_EQ(findings.size(), c.findings) << c.what << ":\n" << joined(findings);
    }
}

}  // namespace

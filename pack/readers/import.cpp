// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/import.h"

#include <algorithm>

#include "pack/text/game_text.h"
#include "pack/text/markup.h"
#include "quiz/stage_names.h"

namespace {

// A finding whose second field is false is an error, true a warning. Markup only warns, since the
// text is kept as written, while a text that comes out of game_text empty is an error, which makes
// add leave out the answer or skip the question.
source_line line_of(const imported_text& t, const char* what, std::vector<problem>& found) {
    if (std::string markup = markup_in(t.text); !markup.empty())
        found.push_back({t.line, true, std::string(what) + " has " + markup + " in it, which the game shows as written",
                         t.column});
    source_line l{t.line, game_text(t.text, t.line, t.column, what, found), t.column};
    if (l.text.empty()) found.push_back({t.line, false, std::string(what) + " is empty", t.column, reason::empty_text});
    return l;
}

}  // namespace

// Findings on the texts gather in `found` and reach `problems` only when the question is kept, so
// a skipped one leaves a single entry.
void pack_builder::add(const std::string& key, const imported_text& name, const imported_question& q,
                       std::vector<problem>& problems) {
    std::vector<problem> found;
    block b;
    b.record = q.record;
    // The order of the lines carries the meaning: the question at 0, the right answer at 1, the
    // wrong ones from 2 on.
    b.lines.reserve(5);
    b.lines.push_back(line_of(q.q, "the question", found));
    b.lines.push_back(line_of(q.correct, "the correct answer", found));
    static const char* const wrong[] = {"the first wrong answer", "the second wrong answer", "the third wrong answer"};
    std::vector<const imported_text*> all = {&q.wrong[0], &q.wrong[1], &q.wrong[2]};
    for (const imported_text& t : q.more_wrong) all.push_back(&t);
    // With five wrong answers, two in error are dropped (`left` goes 5, 4, 3); an error in a third
    // then goes to `found` and costs the whole question.
    std::size_t left = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::vector<problem> own;
        // The three fixed names may be indexed only when there are exactly three wrong answers;
        // with more, i would run past the table.
        source_line l = line_of(*all[i], all.size() == 3 ? wrong[i] : "a wrong answer", own);
        auto bad = std::find_if(own.begin(), own.end(), [](const problem& f) { return !f.warning; });
        // Of more than three wrong answers, one in error goes while three are left.
        if (bad != own.end() && left > 3) {
            --left;
            found.push_back({all[i]->line, true, "the wrong answer '" + all[i]->text + "' left out: " + bad->text,
                             all[i]->column});
            continue;
        }
        found.insert(found.end(), own.begin(), own.end());
        b.lines.push_back(std::move(l));
    }
    auto first = std::find_if(found.begin(), found.end(), [](const problem& f) { return !f.warning; });
    // This return comes before the stage is looked up, so a key whose questions are all skipped
    // makes no stage.
    if (first != found.end()) {
        problems.push_back(skipped(first->line, first->column, first->why, first->text));
        problems.back().group = first->group;  // a script is told once a file
        return;
    }
    problems.insert(problems.end(), found.begin(), found.end());

    // `keys` runs parallel to p.stages: n is the place of the key in both. Merging or reordering
    // p.stages between calls would put questions into the wrong stage.
    auto at = std::find(keys.begin(), keys.end(), key);
    std::size_t n = static_cast<std::size_t>(at - keys.begin());
    if (at == keys.end()) {
        keys.push_back(key);
        stage s;
        // The format's name for the stage, else the file's, else the game's; the
        // first the game can show.
        bool replaced = false;
        for (const std::string& candidate : {std::string(trimmed(name.text)), fallback_name}) {
            if (candidate.empty()) continue;
            std::vector<problem> name_found;
            s.name = game_text(candidate, name.line, name.column, "the stage name", name_found);
            if (std::none_of(name_found.begin(), name_found.end(), [](const problem& f) { return !f.warning; })) break;
            s.name.clear();
            replaced = true;
        }
        // The new key is already in `keys`, so the first stage is asked for as number 1.
        if (s.name.empty()) s.name = stage_name(static_cast<int>(keys.size()));
        if (replaced)
            problems.push_back({name.line, true,
                                "the stage name has what the game cannot show: called '" + s.name + "' instead",
                                name.column});
        s.title = {name.line, "# " + s.name, name.column};
        p.stages.push_back(s);
    }
    p.stages[n].blocks.push_back(std::move(b));
}

// With small 5 and size 15, stages of 3, 4, 12, 2 and 1 questions (22, under 5 * 5) become 7, 12
// and 3: the 12 closes the first gathered stage, so file order holds.
void merge_small_stages(pack& p, std::vector<problem>& problems, std::size_t small, std::size_t size) {
    std::size_t questions = 0;
    for (const stage& s : p.stages) questions += s.blocks.size();
    // Categories that give stages of their size on the whole stay as they are.
    if (p.stages.size() < small || questions >= small * p.stages.size()) return;
    std::vector<stage> merged;
    int before = 0, into = 0;
    bool open = false;  // the last stage gathers small ones
    for (stage& s : p.stages) {
        if (s.blocks.size() >= small) {
            merged.push_back(std::move(s));
            open = false;
            continue;
        }
        ++before;
        // The size is tested before the questions are added, so a stage of 14 still takes 4 more
        // and ends at 18.
        if (open && merged.back().blocks.size() < size) {
            for (block& b : s.blocks) merged.back().blocks.push_back(std::move(b));
            continue;
        }
        merged.push_back(std::move(s));
        open = true;
        ++into;
    }
    // No two small stages met, so nothing changed and no note is due; the stages were moved out,
    // though, and must be put back.
    if (into == before) {
        p.stages = std::move(merged);
        return;
    }
    problems.push_back({0, true,
                        std::to_string(before) + " categories of fewer than " + std::to_string(small) +
                            " questions each made " + std::to_string(into) + (into == 1 ? " stage" : " stages") +
                            " of up to about " + std::to_string(size) + ", in file order, each named after its first"});
    p.stages = std::move(merged);
}

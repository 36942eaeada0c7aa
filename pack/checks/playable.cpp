// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/checks/playable.h"

#include <algorithm>
#include <cstdint>
#include <random>

#include "pack/checks/check.h"
#include "pack/checks/findings.h"
#include "pack/checks/give_aways.h"
#include "quiz/question_bank.h"

// Turns a pack just read into one that can be played and gathers the findings along the way. An
// imported pack is first cut down question by question, each block being trimmed, checked and then
// kept or replaced by a warning; only afterwards do the checks that compare questions with one
// another run, on what is left. A pack of our own is checked without dropping questions for their
// errors. Both paths draw their choices with the same seeded function, so the same pack, options
// and seed give the same result.
std::size_t question_count(const pack& p) {
    std::size_t n = 0;
    for (const stage& s : p.stages) n += s.blocks.size();
    return n;
}

namespace {

// A reproducible choice of `n` of `count`, in order: the first n of a
// Fisher-Yates shuffle by the engine's own numbers (its distributions differ
// between libraries).
std::vector<std::size_t> choose(std::size_t count, std::size_t n, unsigned seed) {
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i) order[i] = i;
    std::mt19937 engine(seed);
    for (std::size_t i = 0; i < n; ++i) {
        // `n` must not exceed `count`, which the callers test first; then `count - i` is at least
        // 1 and the remainder is defined. With `count` 5 and `i` 2, `j` falls in 2 to 4, so places
        // already drawn stay put.
        std::size_t j = i + static_cast<std::size_t>(engine() % (count - i));
        std::swap(order[i], order[j]);
    }
    order.resize(n);
    // Ascending order keeps the questions in file order, and the walk in take_three_wrong depends
    // on it.
    std::sort(order.begin(), order.end());
    return order;
}

// Of more than three wrong answers, three chosen by the seed and the question
// (so that one question's choice does not hang on the others), with a
// warning that names those left out.
void take_three_wrong(block& b, unsigned seed, std::vector<problem>& problems) {
    if (b.lines.size() <= 5) return;
    std::uint32_t h = 2166136261u;  // FNV-1a
    // The cast gives bytes above 127 the same value whether plain char is signed or not, so the
    // choice does not change between platforms.
    for (char c : b.lines[0].text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    std::size_t wrong = b.lines.size() - 2;
    std::vector<std::size_t> taken = choose(wrong, 3, h ^ (seed * 2654435761u));
    std::vector<source_line> lines = {b.lines[0], b.lines[1]};
    std::string left_out;
    // `k` walks the sorted choice beside `i`. Of five wrong answers with 0, 2 and 3 taken, 1 and 4
    // go into the warning.
    for (std::size_t i = 0, k = 0; i < wrong; ++i) {
        if (k < taken.size() && taken[k] == i) {
            lines.push_back(b.lines[i + 2]);
            ++k;
            continue;
        }
        left_out += (left_out.empty() ? "'" : ", '") + b.lines[i + 2].text + "'";
    }
    problems.push_back({b.lines[0].number, true,
                        std::to_string(wrong) + " wrong answers: took three, left out " + left_out +
                            " (--seed chooses others)",
                        b.lines[0].column});
    b.lines = std::move(lines);
}

}  // namespace

void keep_playable(pack& p, const take_options& o, std::vector<problem>& problems) {
    layout_checker layout;
    std::vector<stage> kept;
    for (stage& s : p.stages) {
        std::vector<block> playable;
        for (block& b : s.blocks) {
            std::vector<problem> found;
            // Trimming comes before the checks, so an answer left out can no longer cost the
            // question its place.
            take_three_wrong(b, o.seed, found);
            check_block_structure(b, found);
            check_block_content(b, found, false);
            layout.check(b, found);
            for (problem& f : found) locate(f, b);
            // Warnings alone do not drop a question. When there is an error, only the first is
            // told, as a warning, and the block's other findings go with it.
            auto first = std::find_if(found.begin(), found.end(), [](const problem& f) { return !f.warning; });
            if (first == found.end()) {
                problems.insert(problems.end(), found.begin(), found.end());
                playable.push_back(std::move(b));
                continue;
            }
            problems.push_back(skipped(first->line, first->column, first->why, first->text));
            locate(problems.back(), b);
        }
        // Only the stage's title and name go on: each part copies them, not
        // the blocks (moved from) of the whole stage.
        s.blocks.clear();
        s.blocks.shrink_to_fit();
        if (playable.empty()) continue;
        const std::size_t most = max_questions;
        if (o.per_stage > 0 && playable.size() > static_cast<std::size_t>(o.per_stage)) {
            stage chosen = s;
            chosen.blocks.clear();
            // Judged by the playable questions before the choice, not by the few kept.
            chosen.whole = playable.size() <= most;
            for (std::size_t i : choose(playable.size(), static_cast<std::size_t>(o.per_stage), o.seed))
                chosen.blocks.push_back(std::move(playable[i]));
            kept.push_back(std::move(chosen));
        } else if (o.per_stage == 0 && playable.size() > most) {
            std::size_t parts = (playable.size() + most - 1) / most;
            std::size_t at = 0;
            for (std::size_t k = 0; k < parts; ++k) {
                // The first parts take the remainder: 250 questions at a limit of 100 make three
                // parts of 84, 83 and 83.
                std::size_t size = playable.size() / parts + (k < playable.size() % parts ? 1 : 0);
                stage part = s;
                if (k > 0) {
                    part.name = s.name + " " + std::to_string(k + 1);
                    part.title.text = "# " + part.name;
                }
                part.whole = false;
                part.blocks.assign(std::make_move_iterator(playable.begin() + static_cast<std::ptrdiff_t>(at)),
                                   std::make_move_iterator(playable.begin() + static_cast<std::ptrdiff_t>(at + size)));
                at += size;
                kept.push_back(std::move(part));
            }
            // The blocks have been moved out, but the vector keeps its length, so size() still
            // tells the full count.
            problems.push_back({s.title.number, true,
                                "stage '" + s.name + "' has " + std::to_string(playable.size()) +
                                    " questions; the game loads " + std::to_string(most) + " a stage: made " +
                                    std::to_string(parts) + " stages of it (--per-stage N keeps a choice instead)",
                                s.title.column});
        } else {
            s.blocks = std::move(playable);
            kept.push_back(std::move(s));
        }
    }
    p.stages = std::move(kept);
}

void examine(bool imported, pack& p, const take_options& o, std::vector<problem>& problems) {
    if (!imported) {
        // The choice comes before the checks, so that findings concern only the questions kept.
        if (o.per_stage > 0)
            for (stage& s : p.stages)
                if (s.blocks.size() > static_cast<std::size_t>(o.per_stage)) {
                    std::vector<block> chosen;
                    for (std::size_t i : choose(s.blocks.size(), static_cast<std::size_t>(o.per_stage), o.seed))
                        chosen.push_back(std::move(s.blocks[i]));
                    s.blocks = std::move(chosen);
                }
        check_structure(p, problems);
        check_content(p, problems);
        check_layout(p, problems);
        return;
    }
    keep_playable(p, o, problems);
    check_stages(p, problems);
    check_duplicates(p, problems, false);
    check_give_aways(p, problems);
}

std::string skipped_summary(const std::vector<problem>& problems) {
    int by_reason[reasons] = {};
    int skipped_count = 0;
    for (const problem& pr : problems)
        if (pr.skipped) {
            // A finding told once a file stands for its count of questions.
            int n = pr.count > 0 ? pr.count : 1;
            by_reason[static_cast<int>(pr.why)] += n;
            skipped_count += n;
        }
    if (skipped_count == 0) return "none skipped";
    std::string out = std::to_string(skipped_count) + " skipped: ";
    bool first = true;
    // Reasons come out in the order of their enum values, not by how often they occur.
    for (int r = 0; r < reasons; ++r)
        if (by_reason[r] > 0) {
            out += (first ? "" : ", ") + std::to_string(by_reason[r]) + " " + reason_name(static_cast<reason>(r));
            first = false;
        }
    return out;
}

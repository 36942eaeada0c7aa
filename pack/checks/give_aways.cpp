// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/checks/give_aways.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "pack/text/words.h"

namespace {

constexpr int max_tries = 300;

void warn(std::vector<problem>& problems, const source_line& at, const std::string& text) {
    problems.push_back({at.number, true, text, at.column});
}

// How many questions of the pack have each stem, to tell the words of few.
struct stem_counts {
    std::unordered_map<std::string, int> count;
    std::size_t questions = 0;

    explicit stem_counts(const std::vector<const block*>& blocks) : questions(blocks.size()) {
        for (const block* b : blocks) {
            std::unordered_set<std::string> seen;
            for (const std::string& w : words_of(b->lines[0].text)) seen.insert(stem(w));
            for (const std::string& s : seen) ++count[s];
        }
    }
    // A word of the question that tells what it is about: not one of the
    // pack's little words, nor one of one or two letters.
    bool telling(const std::string& w) const {
        auto at = count.find(stem(w));
        return w.size() >= 3 && !says_little(at == count.end() ? 0 : at->second, questions);
    }
};

// The right answer the only one with a telling word of the question (when
// every answer has one, as "which word of 'The tired farmer slept' is the
// noun?", none is told by it).
void alone_with_a_word(const block& b, const stem_counts& stems, std::vector<problem>& problems) {
    std::unordered_set<std::string> asked;
    for (const std::string& w : words_of(b.lines[0].text))
        if (stems.telling(w)) asked.insert(stem(w));
    std::string word;
    std::size_t with = 0;
    for (std::size_t a = 1; a < 5; ++a)
        for (const std::string& w : words_of(b.lines[a].text))
            if (asked.count(stem(w))) {
                ++with;
                if (a == 1) word = w;
                break;
            }
    if (with == 1 && !word.empty())
        warn(problems, b.lines[1], "the right answer alone has the question's word '" + word + "': it gives itself away");
}

// "The", "A" or "An" and more words after it.
std::string article_of(const std::string& answer) {
    std::vector<std::string> words = word_sequence(answer);
    if (words.size() < 2) return "";
    for (const char* a : {"the", "a", "an"})
        if (words[0] == a) return answer.substr(0, words[0].size());
    return "";
}

// A wrong answer alone with one is no give-away: it only looks unlike the others.
void alone_with_an_article(const block& b, std::vector<problem>& problems) {
    std::string article = article_of(b.lines[1].text);
    if (article.empty()) return;
    for (std::size_t a = 2; a < 5; ++a)
        if (!article_of(b.lines[a].text).empty()) return;
    warn(problems, b.lines[1],
         "the right answer alone starts with '" + article + "': it gives itself away (all four with it, or none)");
}

// The numbers of a text: "300,000" is 300000, "2.5" is 2.5.
std::vector<std::pair<std::string, double>> numbers_of(const std::string& s) {
    std::vector<std::pair<std::string, double>> out;
    for (std::size_t i = 0; i < s.size();) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])) || (i > 0 && std::isalnum(static_cast<unsigned char>(s[i - 1])))) {
            ++i;
            continue;
        }
        std::size_t from = i;
        std::string digits;
        while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) ||
                                ((s[i] == ',' || s[i] == '.') && i + 1 < s.size() &&
                                 std::isdigit(static_cast<unsigned char>(s[i + 1]))))) {
            if (s[i] != ',') digits += s[i];
            ++i;
        }
        out.push_back({s.substr(from, i - from), std::stod(digits)});
    }
    return out;
}

void kept_rounding(const block& b, std::vector<problem>& problems) {
    const std::string& q = b.lines[0].text;
    std::string lower = normal_form(q);
    std::size_t at = lower.find("to the nearest ");
    if (at == std::string::npos) return;
    std::string rest = q.substr(at + 15);
    static const std::pair<const char*, double> words[] = {{"ten", 10}, {"hundred", 100}, {"thousand", 1000},
                                                           {"million", 1e6}};
    double step = 0;
    std::string step_text;
    std::vector<std::pair<std::string, double>> n = numbers_of(rest);
    if (!n.empty() && rest.find(n[0].first) == 0) {
        step = n[0].second;
        step_text = n[0].first;
    } else {
        for (auto [w, v] : words)
            if (normal_form(rest).compare(0, std::string(w).size(), w) == 0) {
                step = v;
                step_text = w;
            }
    }
    if (step <= 0) return;
    for (std::size_t a = 1; a < 5; ++a)
        for (const auto& [text, value] : numbers_of(b.lines[a].text)) {
            double times = value / step;
            if (times == static_cast<double>(static_cast<long long>(times))) continue;
            warn(problems, b.lines[a],
                 "'" + text + "' is not to the nearest " + step_text +
                     ", as the question asks: a player can rule it out");
            break;
        }
}

// A question that names another's right answer, on the same subject: they
// share a telling word besides the answer's own. (A country named in one
// question and the answer of another on something else gives nothing away.)
void named_elsewhere(const std::vector<const block*>& blocks, const stem_counts& stems,
                     std::vector<problem>& problems) {
    // The right answers by their first word, without an article.
    std::unordered_map<std::string, std::vector<std::pair<std::vector<std::string>, std::size_t>>> answers;
    for (std::size_t n = 0; n < blocks.size(); ++n) {
        const block* b = blocks[n];
        const std::string& right = b->lines[1].text;
        if (is_number(right)) continue;
        std::vector<std::string> words = word_sequence(right);
        if (!article_of(right).empty()) words.erase(words.begin());
        if (words.empty() || !stems.telling(words.back())) continue;
        answers[words[0]].push_back({words, n});
    }
    for (std::size_t m = 0; m < blocks.size(); ++m) {
        const block* y = blocks[m];
        std::vector<std::string> text = word_sequence(y->lines[0].text);
        std::unordered_set<std::string> y_stems;
        for (const std::string& w : text)
            if (stems.telling(w)) y_stems.insert(stem(w));
        bool told = false;
        int tries = 0;  // answers compared with this question, at most max_tries
        for (std::size_t i = 0; i < text.size() && !told; ++i) {
            auto at = answers.find(text[i]);
            if (at == answers.end()) continue;
            for (const auto& [words, n] : at->second) {
                if (++tries > max_tries) break;
                const block* x = blocks[n];
                if (x == y || i + words.size() > text.size() ||
                    !std::equal(words.begin(), words.end(), text.begin() + static_cast<std::ptrdiff_t>(i)))
                    continue;
                std::unordered_set<std::string> own;
                for (const std::string& w : words) own.insert(stem(w));
                bool same_subject = false;
                for (const std::string& w : words_of(x->lines[0].text))
                    same_subject = same_subject || (stems.telling(w) && !own.count(stem(w)) && y_stems.count(stem(w)));
                if (!same_subject) continue;
                warn(problems, y->lines[0],
                     "the question names " + quoted(x->lines[1].text) + ", the right answer of the question at line " +
                         std::to_string(x->lines[0].number) + " on the same subject: one gives the other away");
                told = true;
                break;
            }
        }
    }
}

}  // namespace

void check_give_aways(const pack& p, std::vector<problem>& problems) {
    std::vector<const block*> blocks;
    for (const stage& s : p.stages)
        for (const block& b : s.blocks)
            if (b.lines.size() == 5) blocks.push_back(&b);
    stem_counts stems(blocks);
    for (const block* b : blocks) {
        alone_with_a_word(*b, stems, problems);
        alone_with_an_article(*b, problems);
        kept_rounding(*b, problems);
    }
    named_elsewhere(blocks, stems, problems);
}

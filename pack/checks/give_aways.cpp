// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/checks/give_aways.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "pack/checks/findings.h"
#include "pack/text/words.h"

namespace {

constexpr int max_tries = 300;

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
    int of(const std::string& s) const {
        auto at = count.find(s);
        return at == count.end() ? 0 : at->second;
    }
    bool telling(const std::string& w) const {
        auto at = count.find(stem(w));
        return w.size() >= 3 && !says_little(at == count.end() ? 0 : at->second, questions);
    }
};

// The stems of a question's telling words, but for the kind it asks for
// ("which city": city), which a right answer may well carry.
std::unordered_set<std::string> told_by(const std::string& question, const stem_counts& stems) {
    std::vector<std::string> words = word_sequence(question);
    std::unordered_set<std::string> out;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (stems.telling(words[i]) && !question_word(words[i]) && !(i > 0 && asks_which(words[i - 1])))
            out.insert(stem(words[i]));
    return out;
}

// The right answer the only one with a telling word of the question (when
// every answer has one, as "which word of 'The tired farmer slept' is the
// noun?", none is told by it).
void alone_with_a_word(const block& b, const stem_counts& stems, std::vector<problem>& problems) {
    std::unordered_set<std::string> asked = told_by(b.lines[0].text, stems);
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
        problems.push_back(finding(b, 1, kinds::answer_in_question,
                                   "the right answer alone has the question's word '" + word +
                                       "': it gives itself away"));
}

// "The", "A" or "An" and more words after it.
std::string article_of(const std::string& answer) {
    std::vector<std::string> words = word_sequence(answer);
    if (words.size() < 2) return "";
    for (const char* a : {"the", "a", "an"})
        if (words[0] == a) return answer.substr(0, words[0].size());
    return "";
}

// A note of style: the right answer alone starts with an article. Nobody
// picks "The Netherlands" for its article, but all four alike read better.
void alone_with_an_article(const block& b, std::vector<problem>& problems) {
    std::string article = article_of(b.lines[1].text);
    if (article.empty()) return;
    for (std::size_t a = 2; a < 5; ++a)
        if (!article_of(b.lines[a].text).empty()) return;
    problems.push_back(finding(b, 1, kinds::form,
                               "the right answer alone starts with '" + article +
                                   "': all four alike in form read better (all with it, or none)",
                               true));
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
            problems.push_back(finding(b, a, kinds::rounding,
                                       "'" + text + "' is not to the nearest " + step_text +
                                           ", as the question asks: a player can rule it out"));
            break;
        }
}

// A question that names another's right answer and tells the fact that one
// asks: it has half the other's telling words too, one of them of few questions ("In which year did
// Apple sell the first iPhone?" for "Which company made the first iPhone?").
// Sharing a subject word is not enough: "When did Spain join the EU?" tells
// nothing of "Which country won the 2010 World Cup?".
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
        for (const std::string& w : text) y_stems.insert(stem(w));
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
                std::unordered_set<std::string> fact = told_by(x->lines[0].text, stems);
                for (const std::string& w : words) fact.erase(stem(w));
                // Half its words, one of them particular to the two: in at
                // most three questions of the pack.
                std::size_t shared = 0;
                bool particular = false;
                for (const std::string& w : fact)
                    if (y_stems.count(w)) {
                        ++shared;
                        particular = particular || stems.of(w) <= 3;
                    }
                if (fact.empty() || shared * 2 < fact.size() || !particular) continue;
                problems.push_back(finding(*y, 0, kinds::names_another,
                                           "the question names " + quoted(x->lines[1].text) +
                                               " and tells what " + question_named(*x) +
                                               " asks: one gives the other away"));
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

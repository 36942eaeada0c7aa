/*
 * Gathers questions from other formats into a pack, with one stage for each distinct key. Every
 * question becomes a block of five lines: the question, the correct answer, then the three wrong
 * ones. A faulty text is reported through the caller's problems and still stored, so one run can
 * show many faults.
 */
#include "tools/pack/import.h"

#include <algorithm>

#include "quiz/stage_names.h"
#include "tools/pack/game_text.h"

namespace {

source_line line_of(const imported_text& t, const char* what, std::vector<problem>& problems) {
    source_line l{t.line, game_text(t.text, t.line, t.column, what, problems), t.column};
    if (l.text.empty()) problems.push_back({t.line, false, std::string(what) + " is empty", t.column});
    return l;
}

}  // namespace

void pack_builder::add(const std::string& key, const imported_text& name, const imported_question& q,
                       std::vector<problem>& problems) {
    auto at = std::find(keys.begin(), keys.end(), key);
    // keys[i] belongs to p.stages[i]. The index is taken before push_back, which may invalidate
    // `at`; for a new key it is the old size, the place the new stage gets.
    std::size_t n = static_cast<std::size_t>(at - keys.begin());
    if (at == keys.end()) {
        keys.push_back(key);
        stage s;
        // Only the first question of a key names its stage. The key is already counted here, so
        // the first unnamed stage asks for stage_name(1).
        s.name = trimmed(name.text).empty() ? stage_name(static_cast<int>(keys.size()))
                                            : game_text(name.text, name.line, name.column, "the stage name", problems);
        s.title = {name.line, "# " + s.name, name.column};
        p.stages.push_back(s);
    }
    block b;
    b.lines.push_back(line_of(q.q, "the question", problems));
    b.lines.push_back(line_of(q.correct, "the correct answer", problems));
    static const char* const wrong[] = {"the first wrong answer", "the second wrong answer", "the third wrong answer"};
    for (int i = 0; i < 3; ++i) b.lines.push_back(line_of(q.wrong[i], wrong[i], problems));
    p.stages[n].blocks.push_back(std::move(b));
}

// The views point into `bytes`, which must outlive them. "a\r\nb\n" gives "a" and "b", while
// "a\n\n" gives "a" and an empty line.
std::vector<std::string_view> split_lines(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view l = bytes.substr(at, end - at);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        at = end + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Quiz JSON as quiz apps and study repositories keep it, in any vocabulary:
// the questions, choices and right answer found by their values (see infer.h).
#include "pack/readers/formats.h"
#include "pack/readers/infer.h"
#include "pack/readers/json.h"

namespace {

void read_quiz_json(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                    std::string& shape) {
    json::value root;
    json::error e;
    if (!json::parse(bytes, root, e)) {
        problems.push_back({e.line, false, "not JSON: " + e.text, e.column});
        return;
    }
    read_tree(root, "quiz JSON", o, out, problems, shape);
}

int looks_like_quiz_json(std::string_view bytes) {
    std::string_view t = trimmed(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? bytes.substr(3) : bytes);
    if (t.empty() || (t.front() != '[' && t.front() != '{')) return 0;
    return 50;
}

}  // namespace

extern const format_info quiz_json_format{"json", "quiz JSON", {".json"}, looks_like_quiz_json, read_quiz_json};

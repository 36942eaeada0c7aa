// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "server/questions.h"

#include <sstream>

namespace server {

// Lines gather in a block until an empty line; five make a question under the latest heading, and
// other blocks are dropped.
std::vector<pack_stage> read_pack_source(const std::string& text) {
    std::vector<pack_stage> stages;
    std::istringstream in(text);
    std::vector<std::string> block;
    auto flush = [&] {
        if (block.size() == 5 && !stages.empty()) {
            pack_stage& s = stages.back();
            pack_question q;
            q.stage = static_cast<int>(stages.size());
            // Both numbers count what was kept: the second question under the first heading gets
            // stage 1, index 1.
            q.index = static_cast<int>(s.questions.size());
            q.text = block[0];
            for (int i = 0; i < 4; ++i) q.answers[i] = block[1 + i];
            s.questions.push_back(q);
        }
        block.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Inside a block the same prefix is ordinary text.
        if (line.rfind("# ", 0) == 0 && block.empty()) {
            stages.push_back({line.substr(2), {}});
        } else if (line.empty()) {
            flush();
        } else {
            block.push_back(line);
        }
    }
    // The last block may lack an empty line after it.
    flush();
    return stages;
}

}  // namespace server

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A pack's questions as the teacher's page names them: read from the pack
// tool's source form of the question file (marvolan-pack unpack).
#pragma once
#include <string>
#include <vector>

namespace server {

struct pack_question {
    int stage = 0, index = 0;  // as the game's turns count them: stage from 1, index from 0
    std::string text;
    std::string answers[4];  // the right one first, then the wrong ones in file order
};

struct pack_stage {
    std::string title;
    std::vector<pack_question> questions;
};

std::vector<pack_stage> read_pack_source(const std::string& text);

}  // namespace server

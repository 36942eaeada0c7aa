// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/model.h"

// Gives each reason its wording and builds the warning for a question left out. The names are
// indexed by enum value, so their order must follow that of `reason`.
const char* reason_name(reason r) {
    static const char* const names[reasons] = {
        "other",           "other question types",    "not four answers", "an answer repeated",
        "a character with no plain form", "not UTF-8", "a word too long", "a line too long",
        "does not fit its window", "an empty text", "damaged"};
    return names[static_cast<int>(r)];
}

problem skipped(int line, int column, reason why, const std::string& text) {
    return {line, true, "question skipped: " + text, column, why, true};
}

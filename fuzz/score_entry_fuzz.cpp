// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The end of a game: the entry's reading of "scores", the initials typed, the
// insertion and the rewrite. The input is the final score (two bytes, little
// end first), a count of keys (low four bits of one byte), the keys, then the
// score file. Whatever the file held, what is written is a table of ten lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/key_names.h"
#include "scores/high_score_entry.h"
#include "scores/score_file.h"
#include "scores/score_table.h"

namespace score_entry_fuzz {

// Ten lines of three printable characters, a space, a 16-bit decimal score
// and CR LF; one of them with `score`.
bool valid_table(const std::string& file, int score) {
    std::size_t at = 0;
    bool found = false;
    for (int line = 0; line < num_scores; ++line) {
        std::size_t end = file.find("\r\n", at);
        if (end == std::string::npos || end - at < 5) return false;
        const std::string text = file.substr(at, end - at);
        for (int i = 0; i < 3; ++i)
            if (!keyboard::printable_key(text[i])) return false;
        if (text[3] != ' ') return false;
        std::size_t i = 4;
        if (text[i] == '-') ++i;
        if (i == text.size() || (text[i] == '0' && i + 1 < text.size())) return false;
        long value = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9' || value > 32768) return false;
            value = value * 10 + (text[i] - '0');
        }
        if (text[4] == '-') value = -value;
        if (value < -32768 || value > 32767) return false;
        found = found || value == score;
        at = end + 2;
    }
    return at == file.size() && found;
}

bool in_order(const score_record table[num_scores]) {
    for (int i = 1; i < num_scores; ++i)
        if (table[i].score > table[i - 1].score) return false;
    return true;
}

int one_input(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_own_directory();
    fuzz_support::open_screen();
    int score = 0;
    std::size_t at = 0;
    if (size >= 2) {
        score = static_cast<std::int16_t>(data[0] | data[1] << 8);
        at = 2;
    }
    std::size_t keys = 0;
    if (at < size) keys = data[at++] & 15;
    if (keys > size - at) keys = size - at;
    const std::uint8_t* key_bytes = data + at;
    at += keys;
    fuzz_support::write_file("scores", data + at, size - at);
    const std::string before = fuzz_support::read_file("scores");

    score_record table[num_scores];
    read_score_table("scores", table);
    const bool earns_place = qualifies(table, score);
    const bool best_first = in_order(table);

    headless::backend& b = fuzz_support::fresh_backend();
    static const char* const named[] = {"Up", "Down", "Left", "Right", "Return", "Escape", "Tab", "Backspace"};
    std::int64_t tick = 1;
    for (std::size_t k = 0; k < keys; ++k, ++tick) {
        unsigned char c = key_bytes[k];
        if (c >= 32 && c <= 126) b.text(tick, std::string(1, static_cast<char>(c)));
        else b.key(tick, named[c % 8]);
    }
    // Ends the entry if the keys did not, then the score screen.
    b.key(tick, "Return");
    b.key(tick + 1, "Return");
    high_score_entry(score);

    const std::string after = fuzz_support::read_file("scores");
    if (!earns_place && after != before) fuzz_support::broken("a score without a place changed the file");
    if (earns_place && !valid_table(after, score)) fuzz_support::broken("the file written is not a table of ten");
    read_score_table("scores", table);
    if (earns_place && best_first && !in_order(table)) fuzz_support::broken("a table in order came out of order");
    // A new table is made beside the old one under a name that starts with its
    // own; other targets run in the same directory leave files of theirs.
    for (const auto& e : std::filesystem::directory_iterator(".")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("scores", 0) == 0 && name != "scores" && name != "scores.lock")
            fuzz_support::broken("a temporary file was left behind");
    }
    return 0;
}

}  // namespace score_entry_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return score_entry_fuzz::one_input(data, size);
}
#endif

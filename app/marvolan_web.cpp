// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan in the browser: the program on the web back end. The page has
// already unpacked the data files into the program's directory, the question
// file with its lines descrambled (it compresses so), unless a pack's is there.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/recording.h"
#include "platform/web/web_backend.h"
#include "quiz/open_text.h"
#include "scores/score_file.h"
#include "scores/score_table.h"
#include "shell/entry.h"

namespace {

// The score mirror's merge (web::score_merge), by the table's own rule: the
// back end is below the game and knows the table only as bytes.

// The clean records of a table's bytes, read as the game reads its file.
int records_of(const std::string& bytes, score_record* out, int max) {
    const char* scratch = "/tmp/marvolan-scores-merge";
    std::FILE* f = std::fopen(scratch, "wb");
    if (!f) return 0;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    int n = ok ? read_score_records(scratch, out, max) : 0;
    std::remove(scratch);
    return n;
}

// The records of `ours` that the table `base` does not have, as a multiset.
int added(const std::string& base, const std::string& ours, score_record* out) {
    score_record before[num_scores], after[num_scores];
    int n_before = records_of(base, before, num_scores);
    int n_after = records_of(ours, after, num_scores);
    bool matched[num_scores] = {};
    int n = 0;
    for (int a = 0; a < n_after; ++a) {
        bool old = false;
        for (int b = 0; b < n_before && !old; ++b)
            if (!matched[b] && before[b].score == after[a].score &&
                std::strcmp(before[b].initials, after[a].initials) == 0)
                matched[b] = old = true;
        if (!old && out) out[n] = after[a];
        n += !old;
    }
    return n;
}

int entries_added(const std::string& base, const std::string& ours) { return added(base, ours, nullptr); }

// `fresh` with the entries `ours` added to `base`, by the table's own rule, into `file`.
bool merge_tables(const std::string& file, const std::string& fresh, const std::string& base,
                  const std::string& ours) {
    score_record table[num_scores], news[num_scores];
    fill_score_table(table, records_of(fresh, table, num_scores));
    int n = added(base, ours, news);
    for (int i = 0; i < n; ++i)
        if (qualifies(table, news[i].score)) insert_score(table, news[i].initials, news[i].score);
    return write_score_table(file.c_str(), table);
}

// The question file scrambled back from the page's open copy, the very bytes
// of the game's; a question file already there (a pack's) stays.
void close_questions() {
    std::string dir = web::program_dir, open = dir + "/qse.txt", qse = dir + "/qse";
    std::FILE* f = std::fopen(open.c_str(), "rb");
    if (!f) return;
    std::string bytes;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    std::remove(open.c_str());
    if (std::FILE* there = std::fopen(qse.c_str(), "rb")) {
        std::fclose(there);
        return;
    }
    if (!close_lines(bytes)) return;
    if (std::FILE* out = std::fopen(qse.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
}

platform::backend* the_backend = nullptr;

// Fatal errors leave through exit(): the score file and the last frame still count.
void finish_at_exit() {
    if (the_backend) the_backend->finish(-1);
}

// Each finished game's recording, from the program's start, to the page (web/recordings.js).
EM_JS(void, page_recording, (const char* text), { Module.marvolan.recording(UTF8ToString(text)); });
void game_recorded(const recording::tape& t) { page_recording(recording::write(t).c_str()); }

}  // namespace

int main() {
    close_questions();
    static web::backend b({entries_added, merge_tables});
    static recording::recorder rec(b);
    rec.on_game_over = game_recorded;
    the_backend = &rec;
    platform::install(&rec);
    std::atexit(finish_at_exit);
    char name[] = "marvolan";
    char* args[] = {name, nullptr};
    int code = marvolan_main(1, args);
    rec.finish(code);
    // After the first sleep main has long returned to the browser: only exit() ends the program.
    std::exit(code);
}

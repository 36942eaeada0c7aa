// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "scores/score_keeping.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/strings.h"
#include "platform/dos.h"
#include "platform/file_layer.h"
#include "platform/game_events.h"
#include "platform/runtime.h"
#include "scores/score_table.h"

namespace {

const char* const stock_table = "scores";
// A package installs this file beside its data: its folder is never the
// game's to write, whoever plays, root too.
const char* const installed_marker = "installed";

// Once the table cannot be kept, the rest of the run plays on this one.
struct table_in_memory {
    bool active = false;
    bool has_entry = false;
    score_record table[num_scores];
};
table_in_memory memory;

// A copy saving at the same moment is done within the first try, which does
// not move the clock; a lock held longer is another process's, tried for
// about three seconds of ticks more, each tick for a while in real time too,
// and the player is not kept waiting for it beyond that.
constexpr int lock_first_try_ms = 100;
constexpr int lock_ticks = 55;
constexpr int lock_try_ms = 20;

void keep_in_memory(const score_record table[num_scores], const std::string& path, int error) {
    memory.active = true;
    std::memcpy(memory.table, table, sizeof memory.table);
    std::fprintf(stderr, "%s: the scores cannot be kept: %s: %s\n", program_name,
                 file_layer::absolute(path).c_str(), file_layer::reason(error));
}

// The records of the table where it is, else of the stock one; `error` is
// the table's own.
int read_place_records(const score_place& place, score_record* out, int max, int& error) {
    int n = read_score_records(place.file.c_str(), out, max, &error);
    const std::string* read = &place.file;
    if (error == ENOENT && !place.stock.empty()) {
        n = read_score_records(place.stock.c_str(), out, max);
        read = &place.stock;
    }
    game_events::table_read(read->c_str());
    return n;
}

int read_place(const score_place& place, score_record table[num_scores]) {
    int error = 0;
    fill_score_table(table, read_place_records(place, table, num_scores, error));
    if (error == ENOENT) return 0;
    return error ? error : file_layer::may_not_write(place.file);
}

// The window stays alive while the save waits: the clock's waits show the
// screen, take the keys and watch the display.
int wait_for_lock(file_layer::lock& lock) {
    int error = file_layer::take_lock(lock, lock_first_try_ms);
    for (int t = 0; t < lock_ticks && error == file_layer::lock_held; ++t) {
        rt::wait_for_tick(rt::clock() + 1);
        error = file_layer::take_lock(lock, lock_try_ms);
    }
    return error;
}

}  // namespace

score_place find_score_place() {
    if (!file_layer::exists(installed_marker) && file_layer::may_write_folder(".")) return {stock_table, ""};
    return {file_layer::player_folder() + "/" + stock_table, stock_table};
}

void current_score_table(score_record table[num_scores]) {
    if (!memory.active) {
        const score_place place = find_score_place();
        int error = read_place(place, table);
        if (!error) return;
        keep_in_memory(table, place.file, error);
    }
    std::memcpy(table, memory.table, sizeof memory.table);
}

int shown_score_records(score_record* out, int max) {
    if (memory.has_entry) {
        int n = max < num_scores ? max : num_scores;
        std::memcpy(out, memory.table, sizeof(score_record) * static_cast<std::size_t>(n > 0 ? n : 0));
        return n;
    }
    int error = 0;
    return read_place_records(find_score_place(), out, max, error);
}

void record_score(const char* initials, int score) {
    if (!memory.active) {
        const score_place place = find_score_place();
        std::string where = place.file;
        int error = 0;
        if (!place.stock.empty()) {
            where = dos::directory_of(place.file);
            error = file_layer::own_folder(where);
        }
        file_layer::lock lock;
        if (!error) {
            where = place.file + ".lock";
            error = file_layer::open_lock(where, place.file, lock);
        }
        if (!error) error = wait_for_lock(lock);
        // Without the lock the table is still read afresh, for the entry to
        // join in memory.
        score_record table[num_scores];
        int read_error = read_place(place, table);
        if (!error && read_error) {
            error = read_error;
            where = place.file;
        }
        bool entered = false;
        if (!error) {
            file_layer::remove_leftovers(place.file);
            if (qualifies(table, score)) {
                insert_score(table, initials, score);
                entered = true;
                write_score_table(place.file.c_str(), table, &error, &where);
            }
        }
        file_layer::close_lock(lock);
        if (!error) return;
        keep_in_memory(table, where, error);
        if (entered) {
            memory.has_entry = true;
            return;
        }
    }
    if (!qualifies(memory.table, score)) return;
    insert_score(memory.table, initials, score);
    memory.has_entry = true;
}

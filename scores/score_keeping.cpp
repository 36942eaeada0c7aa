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
#include "platform/os.h"
#include "platform/runtime.h"
#include "scores/pending_scores.h"
#include "scores/score_table.h"

namespace {

const char* const stock_table = "scores";
// A package installs this file beside its data: its folder is never the
// game's to write, whoever plays, root too.
const char* const installed_marker = "installed";

// While the table cannot be kept, the run plays on this one: the table as
// read, with the entries pending and the entries of this run.
struct table_in_memory {
    bool active = false;
    bool has_entry = false;
    score_record table[num_scores];
};
table_in_memory memory;
bool told_kept = false, told_lost = false;

// A copy saving at the same moment is done within the first try, which does
// not move the clock. A lock held longer is waited for a tick at a time, for
// a while in real time each tick, as long as the table keeps changing (the
// copies before this one saving on a slow disk), else about three seconds
// of ticks; the player is not kept waiting beyond four times that.
constexpr int lock_first_try_ms = 100;
constexpr int lock_ticks = 55;
constexpr int lock_ticks_most = 4 * lock_ticks;
constexpr int lock_try_ms = 20;

// Once a run for each: why the table could not be written, and whether
// the entries wait for a later save or are lost.
void tell(bool kept, const std::string& path, int error) {
    bool& told = kept ? told_kept : told_lost;
    if (told) return;
    told = true;
    std::fprintf(stderr, "%s: the scores %s: %s: %s\n", program_name, kept ? "are kept for later" : "cannot be kept",
                 os::absolute(path).c_str(), file_layer::reason(error));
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
int wait_for_lock(file_layer::lock& lock, const std::string& file, bool patient) {
    int error = file_layer::take_lock(lock, lock_first_try_ms);
    if (!patient) return error;
    std::uint64_t seen = file_layer::stamp(file);
    for (int t = 0, still = 0; still < lock_ticks && t < lock_ticks_most && error == file_layer::lock_held;
         ++t, ++still) {
        rt::wait_for_tick(rt::clock() + 1);
        error = file_layer::take_lock(lock, lock_try_ms);
        if (std::uint64_t now = file_layer::stamp(file); now != seen) {
            seen = now;
            still = 0;
        }
    }
    return error;
}

// A table that another program holds open is tried again, a tick at a time.
int write_table(const score_place& place, const score_record table[num_scores], std::string& where) {
    int error = 0;
    write_score_table(place.file.c_str(), table, &error, &where);
    for (int t = 0; t < lock_ticks && error == EBUSY; ++t) {
        rt::wait_for_tick(rt::clock() + 1);
        write_score_table(place.file.c_str(), table, &error, &where);
    }
    return error;
}

struct save_result {
    int error = 0;
    std::string where;
    bool entered = false;
    score_record table[num_scores];  // as saved, or as it would have been
};

// Under an exclusive lock on a file beside the table: the table read
// afresh, the player's pending entries and then `entry` merged into it, the
// table written and the pending files removed. Without the lock the table as
// read before is the one the entries join in memory. A save of no entry of
// its own does not wait beyond the first try.
save_result save(const score_place& place, const score_record* entry) {
    save_result s;
    score_record table[num_scores];
    // A table that cannot be read or written is never written, nor its lock made.
    s.where = place.file;
    s.error = read_place(place, table);
    if (!s.error && !place.stock.empty()) {
        s.where = dos::directory_of(place.file);
        s.error = file_layer::own_folder(s.where);
    }
    file_layer::lock lock;
    if (!s.error) {
        s.where = place.file + ".lock";
        s.error = file_layer::open_lock(s.where, place.file, lock);
    }
    if (!s.error) s.error = wait_for_lock(lock, place.file, entry != nullptr);
    if (!s.error) {
        s.error = read_place(place, table);
        s.where = place.file;
    }
    pending_entries pending;
    open_pending(place.file, table, pending);
    std::memcpy(s.table, table, sizeof table);
    for (const score_record& r : pending.entries)
        if (qualifies(s.table, r.score)) insert_score(s.table, r.initials, r.score);
    if (entry && qualifies(s.table, entry->score)) {
        insert_score(s.table, entry->initials, entry->score);
        s.entered = true;
    }
    if (!s.error) {
        file_layer::remove_leftovers(place.file);
        if (s.entered || score_table_bytes(s.table) != score_table_bytes(table)) {
            if (!pending.files.empty()) s.error = mark_merged(pending, s.table, s.where);
            if (!s.error) s.error = write_table(place, s.table, s.where);
        }
        if (!s.error) remove_pending(pending);
    }
    close_pending(pending);
    file_layer::close_lock(lock);
    return s;
}

}  // namespace

score_place find_score_place() {
    if (!file_layer::exists(installed_marker) && file_layer::may_write_folder(".")) return {stock_table, ""};
    return {file_layer::player_folder() + "/" + stock_table, stock_table};
}

void current_score_table(score_record table[num_scores]) {
    const score_place place = find_score_place();
    if (has_pending(place.file)) {
        // Entries kept for later go in now if they can.
        save_result s = save(place, nullptr);
        memory.active = memory.has_entry = s.error != 0;
        std::memcpy(memory.table, s.table, sizeof memory.table);
    }
    if (memory.active) {
        std::memcpy(table, memory.table, sizeof memory.table);
        return;
    }
    // A table that cannot be read or written is told of when an entry is made.
    read_place(place, table);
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
    score_record entry{};
    std::snprintf(entry.initials, sizeof entry.initials, "%s", initials);
    entry.score = static_cast<std::int16_t>(score > 32767 ? 32767 : score < -32768 ? -32768 : score);
    const score_place place = find_score_place();
    save_result s = save(place, &entry);
    if (!s.error) {
        memory.active = memory.has_entry = false;
        return;
    }
    // The entry joins the table in memory, and waits in a pending file for
    // a save that can write the table; it is lost only when none takes it.
    if (memory.has_entry && !has_pending(place.file)) {
        if (qualifies(memory.table, entry.score)) insert_score(memory.table, entry.initials, entry.score);
    } else {
        std::memcpy(memory.table, s.table, sizeof memory.table);
    }
    memory.active = memory.has_entry = true;
    std::string at;
    bool kept = s.entered && keep_pending(place.file, entry, at) == 0;
    tell(kept, s.where, s.error);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "scores/pending_scores.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "platform/data_file.h"
#include "platform/dos.h"
#include "platform/os.h"

namespace {

// Another copy of the player's holds a pending file only to add a line.
constexpr int own_wait_ms = 200;

// The blank at the end belongs to the mark, so the hash starts at sizeof minus 1, past the blank
// and without the closing null. No entry line can begin this way: after three initials the fourth
// character must be a blank, a sign or a digit, and here it is "g".
const char merged_mark[] = "merged ";

// FNV-1a, 64 bits.
std::uint64_t hash_of(const std::string& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Always 16 digits, zeros in front included, since the result is both part of a file name and the
// text that unmerged() compares for equality.
std::string hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016" PRIx64, v);
    return text;
}

// The lines of a pending file, the entries a "merged" line of this table's
// hash names dropped.
std::vector<score_record> unmerged(const std::string& bytes, const std::string& now_hash) {
    std::vector<score_record> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        // A last line without a line end still counts; `at` then passes the end and stops the
        // loop.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        score_record r{};
        if (line.rfind(merged_mark, 0) == 0) {
            // Only the entries gathered so far go; later ones stay. With "ABC 500", a mark of hash
            // H and "DEF 300", a table of hash H leaves DEF alone, and any other table leaves
            // both.
            if (line.substr(sizeof merged_mark - 1) == now_hash) out.clear();
        } else if (parse_score_line(line, r)) {
            out.push_back(r);
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> pending_files(const std::string& table) {
    // The state folder serves tables from many places, so the file there is told apart by a hash
    // of the table's absolute path.
    return {table + ".pending." + file_layer::player_id(),
            file_layer::state_folder() + "/pending." + hex(hash_of(os::absolute(table)))};
}

bool has_pending(const std::string& table) {
    for (const std::string& name : pending_files(table))
        if (file_layer::exists(name)) return true;
    return false;
}

void open_pending(const std::string& table, const score_record now[num_scores], pending_entries& out) {
    // Hashed as score_table_bytes() writes the records, just as mark_merged() does, so blanks or
    // line ends peculiar to the file on disk do not matter.
    const std::string now_hash = hex(hash_of(score_table_bytes(now)));
    for (const std::string& name : pending_files(table)) {
        file_layer::lock f;
        std::string bytes;
        // A file that is missing or cannot be opened is passed over, and its entries wait for a
        // later save.
        if (!file_layer::exists(name) || file_layer::open_own_file(name, own_wait_ms, f) != 0) continue;
        if (file_layer::read_own_file(f, bytes, dos::small_file_limit) != 0) {
            file_layer::close_lock(f);
            continue;
        }
        for (const score_record& r : unmerged(bytes, now_hash)) out.entries.push_back(r);
        // Names and files grow together, so one index serves both. The lock stays held until
        // remove_pending() or close_pending().
        out.names.push_back(name);
        out.files.push_back(f);
    }
}

int mark_merged(pending_entries& p, const score_record merged[num_scores], std::string& where) {
    const std::string line = merged_mark + hex(hash_of(score_table_bytes(merged))) + "\r\n";
    // The mark goes in before the table is written. If that write then fails, the table does not
    // have this hash and the entries still count as pending.
    for (std::size_t i = 0; i < p.files.size(); ++i) {
        where = p.names[i];
        if (int e = file_layer::append_own_file(p.files[i], line)) return e;
    }
    return 0;
}

void remove_pending(pending_entries& p) {
    for (std::size_t i = 0; i < p.files.size(); ++i) file_layer::remove_own_file(p.names[i], p.files[i]);
    // The emptied lists leave nothing for the close_pending() that save() calls afterwards.
    p.files.clear();
    p.names.clear();
}

void close_pending(pending_entries& p) {
    for (file_layer::lock& f : p.files) file_layer::close_lock(f);
    p.files.clear();
    p.names.clear();
}

int keep_pending(const std::string& table, const score_record& entry, std::string& where) {
    char line[32];
    std::snprintf(line, sizeof line, "%.3s %d\r\n", entry.initials, entry.score);
    const std::vector<std::string> names = pending_files(table);
    int error = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The player's own table's folder, or the state folder, only when
        // it is the player's; the program's directory as it is.
        const std::string folder = i == 0 ? dos::directory_of(table) : file_layer::state_folder();
        where = names[i];
        if (!folder.empty() && (error = file_layer::own_folder(folder)) != 0) {
            where = folder;
            continue;
        }
        file_layer::lock f;
        error = file_layer::open_own_file(names[i], own_wait_ms, f);
        if (!error) {
            error = file_layer::append_own_file(f, line);
            std::string bytes;
            // When the append failed and the file is empty, it is removed; left behind, it would
            // make has_pending() report entries that are not there. One byte is enough to tell.
            if (error && file_layer::read_own_file(f, bytes, 1) == 0 && bytes.empty())
                file_layer::remove_own_file(names[i], f);
            file_layer::close_lock(f);
        }
        // The first file that takes the entry ends the loop, so it is never kept twice. If none
        // does, `error` and `where` are those of the last one tried.
        if (!error) return 0;
    }
    return error;
}

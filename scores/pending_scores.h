// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Entries that could not be saved when they were made, kept for later in a
// file of the player's own beside the table, or in the player's state folder
// when the table's folder will not take it, and merged into the table at the
// next save that can write it, once. A pending file holds one entry a line,
// as the table does; a line "merged HASH" says that the entries before it are
// in the table whose lines hash to HASH, written after it, so that a save cut
// short between writing the table and removing the file merges nothing twice.
#pragma once
#include <string>
#include <vector>

#include "platform/file_layer.h"
#include "scores/score_file.h"

// Where the player's pending entries for `table` are kept, in the order tried.
std::vector<std::string> pending_files(const std::string& table);

// True when the player has entries pending for `table`.
bool has_pending(const std::string& table);

struct pending_entries {
    std::vector<std::string> names;  // the files open
    std::vector<file_layer::lock> files;
    std::vector<score_record> entries;  // not yet in the table
};

// Opens the pending files of `table` that exist, each under its own lock,
// and reads the entries not yet in `now`, the table as it is.
void open_pending(const std::string& table, const score_record now[num_scores], pending_entries& out);

// Notes in each open file that its entries are in `merged`, to be written
// next: 0, or why not with `where` the file at fault.
int mark_merged(pending_entries& p, const score_record merged[num_scores], std::string& where);

// Removes the open files (their entries are in the table), or closes them.
void remove_pending(pending_entries& p);
void close_pending(pending_entries& p);

// Keeps `entry` in the first of the pending files that takes it: 0, or why
// not with `where` the path at fault.
int keep_pending(const std::string& table, const score_record& entry, std::string& where);

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The system calls under the file layer, one side for POSIX
// (file_layer_posix.cpp) and one for Windows (file_layer_windows.cpp); the
// rules that use them are in file_layer.cpp. A handle is a file descriptor
// or a HANDLE, -1 for none. Errors as in file_layer.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace file_layer::sys {

using handle = std::intptr_t;

enum class kind { none, regular, link, other };

// What is at `path`, without following a link.
kind kind_of(const std::string& path);

// Makes `name`, which must not exist (EEXIST), never through a link.
int create_new(const std::string& name, handle& out);

// Opens an existing regular file to write, through no link.
int open_to_rewrite(const std::string& file, handle& out);

// Opens, or makes private to the player, a regular file of the player's own
// to read and write, through no link.
int open_own(const std::string& name, handle& out);

int write_at(handle h, const std::string& bytes, std::uint64_t at);
int read_at(handle h, std::string& bytes, std::uint64_t at, std::size_t max);
int size_of(handle h, std::uint64_t& size);
int truncate(handle h, std::uint64_t size);
int flush(handle h);
int close(handle h);

// True when the open file's name has been removed.
bool removed(handle h);

// Gives the new file `h` the group and mode of `old`; `in_place` when the
// group cannot be given, so that the old file must be rewritten instead.
int match_old(handle h, const std::string& old, bool& in_place);

int rename_over(const std::string& from, const std::string& to);
void remove(const std::string& path);
// Flushes a folder's entries where the system needs it.
int sync_folder(const std::string& dir);

// One folder, private to the player: 0, EEXIST, ENOENT (no parent) or the error.
int make_folder(const std::string& dir);

// 0 when `dir` is a folder of the player's own, reached through no link but
// one of the player's own; else why not.
int check_own_folder(const std::string& dir);

// The names in `dir` that are files or links, not folders.
std::vector<std::string> file_names(const std::string& dir);

// The lock, tried once: 0, lock_held or the error.
int try_lock(handle h);

unsigned long process_id();

}  // namespace file_layer::sys

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The files the game keeps for its players (the score table): a lock beside
// the file taken with a bounded wait, a file replaced whole keeping its group
// and mode, the leftovers of replacements cut short, the player's own folder
// and files. One set of free functions: the rules are in file_layer.cpp, the
// system calls they make in file_layer_posix.cpp and file_layer_windows.cpp.
// Errors are errno values or the layer's own below, and reason() words them.
#pragma once
#include <cstdint>
#include <string>

namespace file_layer {

// Errors of the layer's own, beside errno's (which are all positive).
constexpr int not_regular = -1;     // a name that is no regular file
constexpr int lock_held = -2;       // another process holds the lock
constexpr int not_own_folder = -3;  // a folder, or a link to one, that is not the player's
constexpr int not_own_file = -4;    // a file of that name that is not the player's

// The words for an error, as the one line on standard error gives them.
const char* reason(int error);

// The folder of the player's own files: $XDG_DATA_HOME/marvolan, by default
// ~/.local/share/marvolan, on POSIX; %APPDATA%\Marvolan on Windows.
std::string player_folder();

// The folder of what the player's copies keep for later, on this machine:
// $XDG_STATE_HOME/marvolan, by default ~/.local/state/marvolan, on POSIX;
// %LOCALAPPDATA%\Marvolan on Windows.
std::string state_folder();

// A name for the player, fit for a file name: the user id on POSIX, the
// user name on Windows.
std::string player_id();

// True when something of that name exists, a dangling link too.
bool exists(const std::string& path);

// Changes whenever the file is replaced or written; 0 when there is none.
std::uint64_t stamp(const std::string& path);

// True when the player may make and rename files in `dir`.
bool may_write_folder(const std::string& dir);

// Why a file that exists may not be rewritten, or 0 (also when there is no
// file), without opening it. The write bits count for everyone, the
// superuser too.
int may_not_write(const std::string& file);

// Makes `dir` and every missing folder on the way, private to the player.
// Then 0 when `dir` is a folder of the player's own, reached through no link
// but one of the player's own; else why not.
int own_folder(const std::string& dir);

// An open lock file, or an open file of the player's own (which is its own lock).
struct lock {
    std::intptr_t handle = -1;
};

// Opens the lock file `name` kept beside `file`; a missing one is made with
// the mode and group of `file` (0644 less the umask while there is no file),
// so that whoever may write the file may take its lock. 0 or why not.
int open_lock(const std::string& name, const std::string& file, lock& out);

// Takes the lock for this process alone, trying for at most `wait_ms`
// milliseconds of real time (0 tries once): 0, lock_held or the error.
int take_lock(lock& l, int wait_ms);

// Closes the lock file, which lets the lock go.
void close_lock(lock& l);

// Replaces `file` by `bytes` in one step: a file of a fresh name of the
// pattern FILE.new.* is made beside it (never through a link), given the old
// file's group and mode, flushed to disk and renamed over it, and the folder
// is flushed. Where the player may write the file but not replace it (a
// folder they may not write, a sticky folder, a group they cannot give, a
// file another program holds open), the file is rewritten in place instead;
// when `bytes` are lines ending in CR LF, a rewrite cut short at any point
// leaves the old file or the new lines, the last perhaps with blanks before
// its line end (which readers skip), never a line more. 0, or why not with
// `where` the path at fault; when the new file could not be written the old
// one is untouched.
int replace_file(const std::string& file, const std::string& bytes, std::string& where);

// Removes every file of the pattern FILE.new.* beside `file`: under the lock
// they are the leftovers of replacements that were cut short.
void remove_leftovers(const std::string& file);

// Opens the player's own file `name`, made private to them when missing and
// never through a link, and takes its lock as take_lock does. 0 or why not
// (not_own_file when another user's file has that name).
int open_own_file(const std::string& name, int wait_ms, lock& out);

// The whole of an open own file, up to `max` bytes; 0 or the error.
int read_own_file(const lock& f, std::string& bytes, std::size_t max);

// Adds `bytes` at the end of an open own file and flushes it; 0 or the error.
int append_own_file(const lock& f, const std::string& bytes);

// Removes the own file `name`, opened as `f`, and closes it.
void remove_own_file(const std::string& name, lock& f);

}  // namespace file_layer

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What the operating system itself provides, with one side for POSIX
// (os_posix.cpp) and one for Windows (os_windows.cpp); the rest of the
// program asks here and never includes a system header. Paths are UTF-8
// strings on both sides.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace os {

// The separators of a path: '/', and on Windows '\' too.
bool is_separator(char c);

// The running program's own file, or "" when the system will not say.
std::string own_executable();

// The current directory, or "" when it is unknown.
std::string current_directory();

// `path` made absolute against the current directory (unchanged when it is
// already, or when the current directory is unknown).
std::string absolute(const std::string& path);

// 0 when `path` is a directory that can be entered, else why not (an errno
// value; ENOTDIR for something else).
int enterable_directory(const std::string& path);

bool change_directory(const std::string& dir);

// std::fopen for a UTF-8 path.
std::FILE* open_file(const std::string& path, const char* mode);

// A regular file opened for binary reading, without waiting for a writer
// (a FIFO); null with errno set otherwise (EINVAL for what is not a regular
// file, EISDIR for a directory).
std::FILE* open_regular_file(const char* name);

// The command line's arguments in UTF-8, where the system hands the program
// something else (Windows' wide command line); otherwise argv as it is.
std::vector<std::string> arguments(int argc, char** argv);

// Standard output and error written byte for byte (no CR added before LF).
void binary_standard_streams();

bool stdout_is_terminal();
// One byte from standard input, raw when it is a terminal; 0 at its end.
int read_key();

// Whether the file descriptor `fd` has input within `us` microseconds.
bool wait_readable(int fd, long long us);

// Maps in the pages of a buffer about to be filled all at once rather than a
// fault at a time, where the system can (Linux 5.14 on); else nothing.
void populate(void* start, std::size_t bytes);

// A shared library already loaded or found by its system name, and a symbol
// of it; null where there is none.
void* open_library(const char* name);
void* library_symbol(void* library, const char* name);

// Standard error sent nowhere for a while: what silence_stderr gives back
// goes to restore_stderr (-1 when nothing was changed).
int silence_stderr();
void restore_stderr(int saved);

// For the memory report: the stack's size limit, the free physical memory.
unsigned long stack_limit();
unsigned long free_memory();

// Files written whole (the pack tool's): a new file beside `path`, in its
// folder and named after it, open for binary writing with the mode of the
// file `path` names or else of a plain new file; its name in `made`. Null,
// errno set, when none can be made.
std::FILE* make_beside(const std::string& path, std::string& made);
// A file's bytes flushed and put on the disk; false with errno set.
bool sync_file(std::FILE* f);
// A folder's entries put on the disk, where the system does that.
void sync_directory(const std::string& dir);
// `from` renamed to `to`, over what is there; false with errno set.
bool replace_file(const std::string& from, const std::string& to);

// What a path names, through links: nothing, a regular file, a folder, this
// program's own standard output, a device or FIFO (written as it is), else.
enum class path_kind { none, regular, directory, standard_output, device, other };
path_kind kind_of(const std::string& path);
// A device or FIFO opened to be written as it is; null with errno set.
std::FILE* open_device(const std::string& path);

// A new folder in `base` named `prefix` and six letters; "" with errno set.
std::string make_directory_in(const std::string& base, const std::string& prefix);
// An environment variable in UTF-8; "" when it is not set.
std::string environment(const char* name);
// The system's folder for temporary files (TMPDIR, %TEMP%), "" when none is named.
std::string temporary_directory();
// The program args[0] run with `args` and waited for, Ctrl+C left to it: its
// exit code (128 + the signal that ended it), -1 when it could not start.
int run_and_wait(const std::vector<std::string>& args);

}  // namespace os

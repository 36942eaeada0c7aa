// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The file layer's rules, on the system calls of file_layer_system.h.
#include "platform/file_layer.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "platform/dos.h"
#include "platform/file_layer_system.h"

namespace file_layer {
namespace {

// Blanks that a rewrite in place may leave before the last line end, far
// fewer than a reader takes in one line.
constexpr std::uint64_t most_blanks = 100;

std::string folder_of(const std::string& file) {
    std::string dir = dos::directory_of(file);
    return dir.empty() ? "." : dir;
}

std::string base_name(const std::string& file) {
    const std::string dir = dos::directory_of(file);
    std::size_t n = dir.size();
    if (n > 0 && n < file.size() && (file[n] == '/' || file[n] == '\\')) ++n;
    return file.substr(n);
}

// A name no one else uses, chosen at random so that no number of names
// planted beside the file can use up the choice; a name that exists is never
// written, a link never followed.
int create_fresh(const std::string& file, std::string& name, sys::handle& out) {
    static std::atomic<unsigned> counter{0};
    static std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".new.%lu.%u.%08llx", sys::process_id(), counter++,
                      static_cast<unsigned long long>(pick() & 0xFFFFFFFFu));
        name = file + suffix;
        int error = sys::create_new(name, out);
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

bool is_leftover(const std::string& name, const std::string& prefix) {
    return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name.find_first_not_of("0123456789abcdef.", prefix.size()) == std::string::npos;
}

// The errors that mean the file may not be replaced here, though it may
// still be written: no right to make or rename files in the folder, a sticky
// folder, a file mounted in place or held open.
bool replacing_refused(int error) { return error == EACCES || error == EPERM || error == EBUSY; }

// Where the new lines are shorter, they are first written with blanks before
// the last line end up to the old length, then cut to their length and
// ended; each step is one call, so a rewrite cut short leaves ten lines.
int rewrite(sys::handle h, const std::string& bytes) {
    std::uint64_t old = 0;
    if (int e = sys::size_of(h, old)) return e;
    const std::uint64_t n = bytes.size();
    const bool lines = n >= 2 && bytes.compare(n - 2, 2, "\r\n") == 0;
    if (n >= old || !lines || old - n > most_blanks) {
        if (int e = sys::write_at(h, bytes, 0)) return e;
        return sys::truncate(h, n);
    }
    std::string padded = bytes.substr(0, n - 2) + std::string(old - n, ' ') + "\r\n";
    if (int e = sys::write_at(h, padded, 0)) return e;
    if (int e = sys::flush(h)) return e;
    if (int e = sys::truncate(h, n)) return e;
    if (int e = sys::flush(h)) return e;
    return sys::write_at(h, "\r\n", n - 2);
}

int write_in_place(const std::string& file, const std::string& bytes, std::string& where) {
    where = file;
    sys::handle h = -1;
    if (int e = sys::open_to_rewrite(file, h)) return e;
    int error = rewrite(h, bytes);
    if (!error) error = sys::flush(h);
    if (int e = sys::close(h); e && !error) error = e;
    return error;
}

int make_folders(const std::string& dir) {
    if (dir.empty()) return 0;
    int error = sys::make_folder(dir);
    if (error == 0 || error == EEXIST) return 0;
    if (error != ENOENT) return error;
    const std::string parent = dos::directory_of(dir);
    if (parent == dir) return ENOENT;
    if (int e = make_folders(parent)) return e;
    error = sys::make_folder(dir);
    return error == EEXIST ? 0 : error;
}

}  // namespace

const char* reason(int error) {
    switch (error) {
    case not_regular:
    case EINVAL:
        return "not a regular file";
    case lock_held:
        return "locked by another process";
    case not_own_folder:
        return "not a folder of the player's own";
    case not_own_file:
        return "not a file of the player's own";
    default:
        return std::strerror(error);
    }
}

int take_lock(lock& l, int wait_ms) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        int error = sys::try_lock(l.handle);
        if (error != lock_held) return error;
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(wait_ms)) return lock_held;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void close_lock(lock& l) {
    if (l.handle != -1) sys::close(l.handle);
    l.handle = -1;
}

int replace_file(const std::string& file, const std::string& bytes, std::string& where) {
    where = file;
    const bool have_old = sys::kind_of(file) == sys::kind::regular;
    std::string temp;
    sys::handle h = -1;
    if (int error = create_fresh(file, temp, h)) {
        if (have_old && replacing_refused(error)) return write_in_place(file, bytes, where);
        where = folder_of(file);
        return error;
    }
    int error = sys::write_at(h, bytes, 0);
    bool in_place = false;
    if (!error && have_old) error = sys::match_old(h, file, in_place);
    if (!error && !in_place) error = sys::flush(h);
    if (int e = sys::close(h); e && !error) error = e;
    if (!error && !in_place) {
        error = sys::rename_over(temp, file);
        in_place = have_old && replacing_refused(error);
    }
    if (error || in_place) {
        sys::remove(temp);
        return in_place ? write_in_place(file, bytes, where) : error;
    }
    if (int e = sys::sync_folder(folder_of(file))) {
        where = folder_of(file);
        return e;
    }
    return 0;
}

void remove_leftovers(const std::string& file) {
    const std::string dir = folder_of(file);
    const std::string prefix = base_name(file) + ".new.";
    for (const std::string& name : sys::file_names(dir))
        if (is_leftover(name, prefix)) sys::remove(dir + "/" + name);
}

int own_folder(const std::string& dir) {
    if (int e = make_folders(dir)) return e;
    return sys::check_own_folder(dir);
}

int open_own_file(const std::string& name, int wait_ms, lock& out) {
    out.handle = -1;
    // A copy that had to wait may find the file it waited for removed by
    // the one before it: then the new one of that name.
    for (int attempt = 0; attempt < 3; ++attempt) {
        sys::handle h = -1;
        if (int e = sys::open_own(name, h)) return e;
        lock l{h};
        if (int e = take_lock(l, wait_ms)) {
            close_lock(l);
            return e;
        }
        if (!sys::removed(h)) {
            out = l;
            return 0;
        }
        close_lock(l);
    }
    return lock_held;
}

int read_own_file(const lock& f, std::string& bytes, std::size_t max) { return sys::read_at(f.handle, bytes, 0, max); }

// What a full disk lets through of the bytes is taken back.
int append_own_file(const lock& f, const std::string& bytes) {
    std::uint64_t size = 0;
    if (int e = sys::size_of(f.handle, size)) return e;
    int error = sys::write_at(f.handle, bytes, size);
    if (!error) error = sys::flush(f.handle);
    if (error) sys::truncate(f.handle, size);
    return error;
}

void remove_own_file(const std::string& name, lock& f) {
    sys::remove(name);
    close_lock(f);
}

}  // namespace file_layer

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/file_layer.h"
#include "platform/file_layer_system.h"

namespace file_layer {
namespace {

// Supplies the POSIX side of the file layer: the player's folders, checks made by name, and in sys
// the small system calls from which replace_file, open_own_file and the rest are built. Errors
// travel as plain ints, 0 for success, so a caller can pass the first one straight up. Files are
// opened with O_NOFOLLOW and, unless just created under a fresh name, checked on the open
// descriptor by keep_regular. A handle is a file descriptor that its holder must close, and a lock
// taken on it goes with it.
std::string home() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "";
}

// $NAME/marvolan, or ~/DEFAULT/marvolan; a relative $NAME is to be ignored.
std::string xdg_folder(const char* name, const char* fallback) {
    const char* xdg = std::getenv(name);
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/marvolan";
    return home() + "/" + fallback + "/marvolan";
}

int fd_of(sys::handle h) { return static_cast<int>(h); }

// With O_NOFOLLOW a link as the last part of the name fails with ELOOP, which is reported as a
// name that is no regular file.
int error_of_open() { return errno == ELOOP ? not_regular : errno; }

// A file opened by name is the regular file it should be, or is closed.
int keep_regular(int fd, sys::handle& out, bool own) {
    // Asks the descriptor, not the name, so the answer is about the very file that was opened.
    // Takes over fd: on an error it is closed and `out` is left as it was.
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : !S_ISREG(st.st_mode) ? not_regular : 0;
    if (!error && own && st.st_uid != ::geteuid()) error = not_own_file;
    if (error) {
        ::close(fd);
        return error;
    }
    out = fd;
    return 0;
}

}  // namespace

std::string player_folder() { return xdg_folder("XDG_DATA_HOME", ".local/share"); }

std::string state_folder() { return xdg_folder("XDG_STATE_HOME", ".local/state"); }

std::string player_id() { return std::to_string(::geteuid()); }

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Mixes inode, size and modification time: a replacement brings another inode, a rewrite in place
// another time or size. A link is stamped itself, not its target.
std::uint64_t stamp(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return (static_cast<std::uint64_t>(st.st_ino) * 1000003u) ^ (static_cast<std::uint64_t>(st.st_size) << 40) ^
           (static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<std::uint64_t>(st.st_mtim.tv_nsec)) ^
           1;
}

bool may_write_folder(const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; }

int may_not_write(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0;
    if (::access(file.c_str(), W_OK) != 0) return errno;
    // access() lets the superuser through on a file of mode 0444; this test still refuses it.
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

int open_lock(const std::string& name, const std::string& file, lock& out) {
    out.handle = -1;
    int fd = -1;
    // Another process may make the lock file between the two opens. O_EXCL then fails with EEXIST,
    // and the next round opens the file that process made.
    for (int attempt = 0; attempt < 3 && fd < 0; ++attempt) {
        // Opened first without O_CREAT, which a sticky folder may refuse for
        // another player's file; a lock may be taken on a file opened to read.
        fd = ::open(name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EROFS))
            fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) break;
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        struct stat st {};
        if (fd >= 0 && ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // As far as the player may give them; a lock that others cannot
            // write can still be taken by whoever may read it.
            if (::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            }
            // Sets the mode outright because the umask has already cut the one given to open:
            // under umask 022 a score file of mode 0664 would otherwise get a lock of 0644.
            if (::fchmod(fd, st.st_mode & 0666) != 0) {
            }
        }
    }
    if (fd < 0) return error_of_open();
    sys::handle h = -1;
    if (int e = keep_regular(fd, h, false)) return e;
    out.handle = h;
    return 0;
}

namespace sys {

// A link is not followed, so replace_file does not count it as an old file whose group and mode
// are to be kept.
kind kind_of(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return kind::none;
    return S_ISREG(st.st_mode) ? kind::regular : S_ISLNK(st.st_mode) ? kind::link : kind::other;
}

// O_EXCL and O_NOFOLLOW: a name that exists is never written, a link never followed.
int create_new(const std::string& name, handle& out) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    out = fd;
    return 0;
}

int open_to_rewrite(const std::string& file, handle& out) {
    // No O_TRUNC: rewrite() needs the old length and must not lose the old lines before the new
    // ones are written. O_NONBLOCK keeps a FIFO of that name from holding up the open.
    int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return error_of_open();
    return keep_regular(fd, out, false);
}

int open_own(const std::string& name, handle& out) {
    // The mode counts only when the file is made here; one that exists keeps its own, and
    // keep_regular checks that the player owns it.
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return error_of_open();
    return keep_regular(fd, out, true);
}

int write_at(handle h, const std::string& bytes, std::uint64_t at) {
    // pwrite may take only part of the bytes: if 4096 of 5000 go through, the next call writes the
    // other 904 at at + 4096.
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t n = ::pwrite(fd_of(h), bytes.data() + done, bytes.size() - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // Counts as a full disk; going round again without progress might never end.
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int read_at(handle h, std::string& bytes, std::uint64_t at, std::size_t max) {
    bytes.clear();
    char buffer[4096];
    while (bytes.size() < max) {
        ssize_t n = ::pread(fd_of(h), buffer, sizeof buffer, static_cast<off_t>(at + bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    // Whole buffers are appended, so the last may overshoot: with max 5000, two full reads give
    // 8192 bytes, cut here to 5000.
    if (bytes.size() > max) bytes.resize(max);
    return 0;
}

int size_of(handle h, std::uint64_t& size) {
    struct stat st {};
    if (::fstat(fd_of(h), &st) != 0) return errno;
    size = static_cast<std::uint64_t>(st.st_size);
    return 0;
}

int truncate(handle h, std::uint64_t size) { return ::ftruncate(fd_of(h), static_cast<off_t>(size)) == 0 ? 0 : errno; }

int flush(handle h) { return ::fsync(fd_of(h)) == 0 ? 0 : errno; }

// The result matters to writers: replace_file does not rename a new file whose close failed.
int close(handle h) { return ::close(fd_of(h)) == 0 ? 0 : errno; }

// No name is left for the open file. open_own_file asks this once it has the lock, since the
// holder before it may have removed the file, and a lock on a nameless file keeps nobody out.
bool removed(handle h) {
    struct stat st {};
    return ::fstat(fd_of(h), &st) == 0 && st.st_nlink == 0;
}

int match_old(handle h, const std::string& old, bool& in_place) {
    struct stat was {}, now {};
    if (::lstat(old.c_str(), &was) != 0 || ::fstat(fd_of(h), &now) != 0) return errno;
    // The group comes before the mode, so that the old file's group bits are not granted to the
    // wrong group. A refused group is no error: in_place tells replace_file to drop the new file
    // and rewrite the old one.
    if (now.st_gid != was.st_gid && ::fchown(fd_of(h), static_cast<uid_t>(-1), was.st_gid) != 0) {
        in_place = true;
        return 0;
    }
    return ::fchmod(fd_of(h), was.st_mode & 0666) == 0 ? 0 : errno;
}

// rename swaps the name in one step, so whoever opens it finds the whole old file or the whole new
// one.
int rename_over(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void remove(const std::string& path) { ::unlink(path.c_str()); }

// Some file systems cannot flush a folder; the rename has happened anyway.
int sync_folder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    // The error is picked before close, which may change errno.
    int error = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP ? 0 : errno;
    ::close(fd);
    return error;
}

// EEXIST is passed back as it is; make_folders takes it as success.
int make_folder(const std::string& dir) { return ::mkdir(dir.c_str(), 0700) == 0 ? 0 : errno; }

int check_own_folder(const std::string& dir) {
    struct stat link {}, st {};
    if (::lstat(dir.c_str(), &link) != 0) return errno;
    // The link itself is judged first, then what it leads to: a link of the player's own to
    // another user's folder passes here and is refused by the last test.
    if (S_ISLNK(link.st_mode) && link.st_uid != ::geteuid()) return not_own_folder;
    if (::stat(dir.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return st.st_uid == ::geteuid() ? 0 : not_own_folder;
}

// A folder that cannot be opened gives an empty list, so remove_leftovers then does nothing. Links
// are listed too, since unlink removes the link and not its target; "." and ".." drop out as
// directories.
std::vector<std::string> file_names(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        struct stat st {};
        const std::string name = e->d_name;
        if (::lstat((dir + "/" + name).c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            names.push_back(name);
    }
    ::closedir(d);
    return names;
}

int try_lock(handle h) {
    for (;;) {
        // LOCK_NB returns at once, which leaves the waiting and its limit to take_lock. flock also
        // works on a descriptor opened only to read, as open_lock may hand over.
        if (::flock(fd_of(h), LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        return errno == EWOULDBLOCK ? lock_held : errno;
    }
}

unsigned long process_id() { return static_cast<unsigned long>(::getpid()); }

}  // namespace sys
}  // namespace file_layer

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "platform/dos.h"
#include "platform/file_layer.h"

namespace file_layer {
namespace {

// Replaces a file by writing a fresh copy beside it, flushing that and renaming it over the old
// one, and rewrites in place where the folder or the group forbids this. The lock must be held
// around both replace_file and remove_leftovers, because the sweep goes by name alone and would
// also delete the temporary file of a replacement still under way. Helpers that return a
// descriptor or a bool leave the reason in errno; the others return it as a number, 0 for success.
std::string folder_of(const std::string& file) {
    std::string dir = dos::directory_of(file);
    return dir.empty() ? "." : dir;
}

std::string base_name(const std::string& file) {
    std::string::size_type slash = file.find_last_of('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

bool write_all(int fd, const std::string& bytes, off_t at) {
    for (std::size_t done = 0; done < bytes.size();) {
        // pwrite may take only part of the bytes, so each round goes on from what is done; a
        // signal just repeats the round.
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, at + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of nothing sets no errno, and the callers report errno, so it is given a
            // reason here.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A name no one else uses, chosen at random so that no number of names
// planted beside the file can use up the choice. O_EXCL and O_NOFOLLOW: a name
// that exists is never written, a link never followed.
int create_fresh(const std::string& file, std::string& name) {
    static std::atomic<unsigned> counter{0};
    static std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        // The suffix, such as .new.4711.0.9f3c01ab, holds only digits, a to f and dots after
        // ".new."; remove_leftovers accepts just those characters, so the two must change
        // together.
        std::snprintf(suffix, sizeof suffix, ".new.%ld.%u.%08llx", static_cast<long>(::getpid()), counter++,
                      static_cast<unsigned long long>(pick() & 0xFFFFFFFFu));
        name = file + suffix;
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// The errors that mean the file may not be replaced here, though it may
// still be written: no right to make or rename files in the folder, a sticky
// folder, a file mounted in place.
bool replacing_refused(int error) { return error == EACCES || error == EPERM || error == EBUSY; }

// Rewrites the file where it is, through no link, and cuts it to the new size.
int write_in_place(const std::string& file, const std::string& bytes, std::string& where) {
    where = file;
    // O_NONBLOCK keeps a FIFO of this name from stalling the open. There is no O_TRUNC, so nothing
    // is lost before fstat has shown a regular file.
    int fd = ::open(file.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ELOOP ? not_regular : errno;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) error = errno;
    else if (!S_ISREG(st.st_mode)) error = not_regular;
    else if (!write_all(fd, bytes, 0) || ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    return error;
}

// Some file systems cannot flush a folder; the rename has happened anyway.
int sync_folder(const std::string& file, std::string& where) {
    const std::string dir = folder_of(file);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    int error = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP ? 0 : errno;
    ::close(fd);
    if (error) where = dir;
    return error;
}

// Tries the deepest folder first and climbs only on ENOENT. With only /home/a present, /home/a/x/y
// fails, x is made, then y is tried again. EEXIST counts as success even for something that is no
// folder; own_folder checks what is really there.
int make_directories(const std::string& dir) {
    if (dir.empty() || ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    if (errno != ENOENT) return errno;
    if (int e = make_directories(dos::directory_of(dir))) return e;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace

std::string player_folder() {
    // A relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/marvolan";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    return home + "/.local/share/marvolan";
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[4096];
    // When the current directory cannot be read, the path comes back still relative.
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool may_write_folder(const std::string& dir) { return ::access(dir.c_str(), W_OK) == 0; }

int may_not_write(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0;
    if (::access(file.c_str(), W_OK) != 0) return errno;
    // The superuser passes access() even on a file of mode 0444, so the bits are tested too: 0444
    // & 0222 is 0, which gives EACCES.
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

int own_folder(const std::string& dir) {
    if (int e = make_directories(dir)) return e;
    struct stat link {}, st {};
    // lstat sees a link itself and stat what it leads to. Both owners are checked, since a link
    // made by someone else could point at a folder that is the player's own.
    if (::lstat(dir.c_str(), &link) != 0) return errno;
    if (S_ISLNK(link.st_mode) && link.st_uid != ::geteuid()) return not_own_folder;
    if (::stat(dir.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return st.st_uid == ::geteuid() ? 0 : not_own_folder;
}

int open_lock(const std::string& name, const std::string& file, lock& out) {
    out.handle = -1;
    int fd = -1;
    // Another process may make the lock between the failed open and the O_EXCL create. EEXIST then
    // goes round again to open that file, so both processes lock the same one.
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
            // Unlike the mode given to open, fchmod is not cut by the umask, so 0664 arrives as
            // 0664. The mask drops the execute and set-id bits.
            if (::fchmod(fd, st.st_mode & 0666) != 0) {
            }
        }
    }
    if (fd < 0) return errno == ELOOP ? not_regular : errno;
    struct stat st {};
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : not_regular;
    if (error) {
        ::close(fd);
        return error;
    }
    out.handle = fd;
    return 0;
}

int take_lock(lock& l, int wait_ms) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = static_cast<int>(l.handle);
    for (;;) {
        // The lock is tried before the clock is read, so a wait of 0 still gets one try. LOCK_NB
        // with short sleeps stands in for a blocking flock, which has no time limit.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errno;
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(wait_ms)) return lock_held;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void close_lock(lock& l) {
    if (l.handle >= 0) ::close(static_cast<int>(l.handle));
    // With the handle back at -1, a second call does nothing.
    l.handle = -1;
}

int replace_file(const std::string& file, const std::string& bytes, std::string& where) {
    where = file;
    struct stat old {};
    // A link does not count as an old file: its group and mode are not copied, it is never
    // rewritten in place, and the rename replaces the link itself.
    const bool have_old = ::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    std::string temp;
    int fd = create_fresh(file, temp);
    if (fd < 0) {
        int error = errno;
        if (have_old && replacing_refused(error)) return write_in_place(file, bytes, where);
        where = folder_of(file);
        return error;
    }
    int error = write_all(fd, bytes, 0) ? 0 : errno;
    bool in_place = false;
    if (!error && have_old) {
        struct stat now {};
        if (::fstat(fd, &now) != 0) error = errno;
        else if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) in_place = true;
        else if (::fchmod(fd, old.st_mode & 0666) != 0) error = errno;
    }
    // The bytes must be on disk before the rename; otherwise a crash could leave the real name on
    // an incomplete file.
    if (!error && !in_place && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && !in_place && std::rename(temp.c_str(), file.c_str()) != 0) {
        error = errno;
        // The error stays set here, but in_place takes precedence below, and the result of the
        // rewrite is returned in its stead.
        in_place = have_old && replacing_refused(error);
    }
    if (error || in_place) {
        ::unlink(temp.c_str());
        return in_place ? write_in_place(file, bytes, where) : error;
    }
    return sync_folder(file, where);
}

void remove_leftovers(const std::string& file) {
    const std::string dir = folder_of(file);
    const std::string prefix = base_name(file) + ".new.";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // For a file named scores, scores.new.12.0.0a1b2c3d goes on to removal, while
        // scores.new.txt is kept because of its t and x.
        if (name.find_first_not_of("0123456789abcdef.", prefix.size()) != std::string::npos) continue;
        const std::string path = dir + "/" + name;
        struct stat st {};
        // lstat and unlink act on the name itself, so a link is removed and its target left alone;
        // folders are skipped.
        if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) ::unlink(path.c_str());
    }
    ::closedir(d);
}

}  // namespace file_layer

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

std::string directory_of(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    return dir.empty() ? "." : dir.string();
}

// The mode of the file it replaces, or of one made by an ordinary open:
// 0666 less the umask (mkstemp's is 0600).
void usual_mode(int fd, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        ::fchmod(fd, st.st_mode & 07777);
        return;
    }
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

int make_beside(const std::string& path, std::string& name) {
    std::string pattern = directory_of(path) + "/." + std::filesystem::path(path).filename().string() + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkstemp(buffer.data());
    if (fd < 0) return -1;
    usual_mode(fd, path);
    name = buffer.data();
    return fd;
}

void sync_directory(const std::string& path) {
    int fd = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool write_fd(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool to_stdout(const std::string& bytes, std::string& error) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        error = "cannot write to standard output";
        return false;
    }
    return true;
}

// A device or a FIFO is written to as it is, as a shell's redirection would.
bool write_through(const std::string& path, const std::string& bytes, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    bool ok = fd >= 0 && write_fd(fd, bytes);
    int saved = errno;
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) error = "cannot write " + path + ": " + std::strerror(saved);
    return ok;
}

}  // namespace

std::string name_beside(const std::string& path) {
    std::string name;
    int fd = make_beside(path, name);
    if (fd < 0) return "";
    ::close(fd);
    return name;
}

bool put_in_place(const std::string& from, const std::string& to, std::string& error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = "cannot write " + to + ": " + std::strerror(errno);
        std::remove(from.c_str());
        return false;
    }
    sync_directory(to);
    return true;
}

bool write_whole(const std::string& path, const std::string& bytes, std::string& error) {
    if (path == "-") return to_stdout(bytes, error);
    // What the name is, through any links: standard output itself (as
    // /dev/stdout), a device or a FIFO is never replaced.
    struct stat st {}, out {};
    if (::stat(path.c_str(), &st) == 0) {
        std::fflush(stdout);
        if (::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == st.st_dev && out.st_ino == st.st_ino)
            return to_stdout(bytes, error);
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return write_through(path, bytes, error);
        if (!S_ISREG(st.st_mode)) {
            error = "cannot write " + path + ": " +
                    (S_ISDIR(st.st_mode) ? "it is a directory" : "not a regular file, a character device or a FIFO");
            return false;
        }
    }
    std::string temp;
    int fd = make_beside(path, temp);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = write_fd(fd, bytes) && ::fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(saved);
        std::remove(temp.c_str());
        return false;
    }
    return put_in_place(temp, path, error);
}

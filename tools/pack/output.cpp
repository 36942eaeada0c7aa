// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "tools/pack/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// A bare file name has no parent path; "." keeps the paths built from it in the current directory.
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
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// The temporary file shares the target's directory because rename works only within one file
// system. The caller owns the open descriptor and the file; on -1 `name` is untouched and errno
// tells why.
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

// A rename survives a power cut only once the directory is on disk. Failure is ignored, as the new
// file is already in place.
void sync_directory(const std::string& path) {
    int fd = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// The empty file stays behind to hold the name until the caller fills it and passes it to
// put_in_place.
std::string name_beside(const std::string& path) {
    std::string name;
    int fd = make_beside(path, name);
    if (fd < 0) return "";
    ::close(fd);
    return name;
}

bool put_in_place(const std::string& from, const std::string& to, std::string& error) {
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        // errno is read before remove can change it.
        error = "cannot write " + to + ": " + std::strerror(errno);
        std::remove(from.c_str());
        return false;
    }
    sync_directory(to);
    return true;
}

bool write_whole(const std::string& path, const std::string& bytes, std::string& error) {
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
            error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    std::string temp;
    int fd = make_beside(path, temp);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may take only part of the bytes or be interrupted by a signal, so it goes on from
    // `done`.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    int saved = errno;
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    if (!ok && done == bytes.size()) saved = errno;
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

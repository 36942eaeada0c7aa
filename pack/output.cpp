// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "pack/paths.h"
#include "platform/os.h"


namespace {

// Puts bytes under a name so that a reader finds the old contents or the complete new ones.
// write_whole sends standard output, devices and FIFOs straight through; a regular file or a new
// name gets a temporary file beside it, which put_in_place renames over the target. name_beside
// and put_in_place also serve callers that fill the temporary file by other means. Error texts
// come from errno, so it is saved or read before a clean-up call such as fclose can change it.
std::string directory_of(const std::string& path) {
    std::filesystem::path dir = utf8_path(path).parent_path();
    return dir.empty() ? "." : utf8_string(dir);
}

bool write_file(std::FILE* f, const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size()) return true;
    // A short write need not set errno; EIO gives the message a cause when it is still 0.
    if (errno == 0) errno = EIO;
    return false;
}

bool to_stdout(const std::string& bytes, std::string& error) {
    // The flush is part of the test: fwrite can succeed while the bytes are still in the buffer.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        error = "cannot write to standard output";
        return false;
    }
    return true;
}

// A device or a FIFO is written to as it is, as a shell's redirection would.
bool write_through(const std::string& path, const std::string& bytes, std::string& error) {
    std::FILE* f = os::open_device(path);
    bool ok = f && write_file(f, bytes) && std::fflush(f) == 0;
    int saved = errno;
    // Closing can report a late write error, but it counts only when nothing failed earlier, so
    // the first cause is the one told.
    if (f && std::fclose(f) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) error = "cannot write " + path + ": " + std::strerror(saved);
    return ok;
}

}  // namespace

std::string name_beside(const std::string& path) {
    std::string name;
    std::FILE* f = os::make_beside(path, name);
    if (!f) return "";
    // Closed but not removed: the name stays taken until the caller renames or removes it.
    std::fclose(f);
    return name;
}

bool put_in_place(const std::string& from, const std::string& to, std::string& error) {
    if (!os::replace_file(from, to)) {
        // The text is built before the remove below, which may change errno.
        error = "cannot write " + to + ": " + std::strerror(errno);
        std::remove(from.c_str());
        return false;
    }
    os::sync_directory(directory_of(to));
    return true;
}

bool write_whole(const std::string& path, const std::string& bytes, std::string& error) {
    if (path == "-") return to_stdout(bytes, error);
    // What the name is, through any links: standard output itself (as
    // /dev/stdout), a device or a FIFO is never replaced.
    switch (os::kind_of(path)) {
    case os::path_kind::standard_output: return to_stdout(bytes, error);
    case os::path_kind::device: return write_through(path, bytes, error);
    case os::path_kind::directory: error = "cannot write " + path + ": it is a directory"; return false;
    case os::path_kind::other:
        error = "cannot write " + path + ": not a regular file, a character device or a FIFO";
        return false;
    case os::path_kind::none:
    case os::path_kind::regular: break;
    }
    std::string temp;
    std::FILE* f = os::make_beside(path, temp);
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    errno = 0;
    // Synced before the rename; otherwise a crash could leave the target's name on data that never
    // reached the disk.
    bool ok = write_file(f, bytes) && os::sync_file(f);
    int saved = errno;
    if (std::fclose(f) != 0 && ok) {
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

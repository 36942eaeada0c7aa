// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>

#include "platform/dos.h"
#include "platform/file_layer.h"
#include "platform/os.h"
#include "platform/os_windows.h"

namespace file_layer {
namespace {

// Closes a handle when it goes.
struct handle {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~handle() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    bool ok() const { return h != INVALID_HANDLE_VALUE; }
};

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int last_error() { return os::errno_of(GetLastError()); }

std::string folder_of(const std::string& file) {
    std::string dir = dos::directory_of(file);
    return dir.empty() ? "." : dir;
}

std::string base_name(const std::string& file) {
    std::size_t n = file.size();
    while (n > 0 && !os::is_separator(file[n - 1])) --n;
    return file.substr(n);
}

DWORD attributes(const std::string& path) { return GetFileAttributesW(os::wide(path).c_str()); }

bool is_link(DWORD a) { return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT); }

// A handle opened on the name itself, never on what a reparse point there
// leads to, is one of a regular file only.
int check_regular(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK) return not_regular;
    if (!GetFileInformationByHandle(h, &info)) return last_error();
    return info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY) ? not_regular : 0;
}

bool write_all(HANDLE h, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD n = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr)) return false;
        if (n == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += n;
    }
    return true;
}

// A fresh name of the pattern FILE.new.*, made with CREATE_NEW: a name that
// exists (a planted file or link) is never opened, so never followed.
int create_fresh(const std::string& file, std::string& name, handle& out) {
    static std::atomic<unsigned> counter{0};
    static std::mt19937_64 pick{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".new.%lu.%u.%08llx", GetCurrentProcessId(), counter++,
                      static_cast<unsigned long long>(pick() & 0xFFFFFFFFu));
        name = file + suffix;
        out.h = CreateFileW(os::wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (out.ok()) return 0;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return last_error();
    }
    return EEXIST;
}

// Rewrites the file where it is, through no reparse point, cut to the new size.
int write_in_place(const std::string& file, const std::string& bytes, std::string& where) {
    where = file;
    handle f;
    f.h = CreateFileW(os::wide(file).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (!f.ok()) return last_error();
    if (int e = check_regular(f.h)) return e;
    if (!write_all(f.h, bytes) || !SetEndOfFile(f.h) || !FlushFileBuffers(f.h)) return last_error();
    return 0;
}

int make_directories(const std::string& dir) {
    if (dir.empty() || CreateDirectoryW(os::wide(dir).c_str(), nullptr)) return 0;
    if (GetLastError() == ERROR_ALREADY_EXISTS) return 0;
    if (GetLastError() != ERROR_PATH_NOT_FOUND) return last_error();
    const std::string parent = dos::directory_of(dir);
    if (parent == dir) return ENOENT;
    if (int e = make_directories(parent)) return e;
    return CreateDirectoryW(os::wide(dir).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS ? 0 : last_error();
}

std::string known_folder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::string out;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK) out = os::utf8(path);
    CoTaskMemFree(path);
    return out;
}

// Whether `path` is `folder` or inside it, by the full paths, ignoring case.
bool inside(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    std::wstring p = os::wide(os::absolute(path)), f = os::wide(folder);
    while (!f.empty() && (f.back() == L'\\' || f.back() == L'/')) f.pop_back();
    if (p.size() < f.size()) return false;
    if (CompareStringOrdinal(p.c_str(), static_cast<int>(f.size()), f.c_str(), static_cast<int>(f.size()), TRUE) !=
        CSTR_EQUAL)
        return false;
    return p.size() == f.size() || p[f.size()] == L'\\' || p[f.size()] == L'/';
}

}  // namespace

// %APPDATA% as the player's environment has it, else where the system keeps it.
std::string player_folder() {
    std::wstring appdata(32768, L'\0');
    DWORD n = GetEnvironmentVariableW(L"APPDATA", appdata.data(), static_cast<DWORD>(appdata.size()));
    appdata.resize(n < appdata.size() ? n : 0);
    std::string base = appdata.size() > 2 && (appdata[1] == L':' || appdata[0] == L'\\') ? os::utf8(appdata)
                                                                                    : known_folder(FOLDERID_RoamingAppData);
    return base + "\\Marvolan";
}

std::string absolute(const std::string& path) { return os::absolute(path); }

// GetFileAttributesW does not follow a link, so a dangling one exists too.
bool exists(const std::string& path) { return attributes(path) != INVALID_FILE_ATTRIBUTES; }

// The programs' folders are the administrator's, even where this player may
// write there; elsewhere a file is made there and removed to find out.
bool may_write_folder(const std::string& dir) {
    if (inside(dir, known_folder(FOLDERID_ProgramFiles)) || inside(dir, known_folder(FOLDERID_ProgramFilesX86)))
        return false;
    char probe[48];
    std::snprintf(probe, sizeof probe, "\\.marvolan-probe.%lu", GetCurrentProcessId());
    HANDLE h = CreateFileW(os::wide(dir + probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

int may_not_write(const std::string& file) {
    DWORD a = attributes(file);
    if (a == INVALID_FILE_ATTRIBUTES) return 0;
    if (a & FILE_ATTRIBUTE_READONLY) return EACCES;
    handle f;
    f.h = CreateFileW(os::wide(file).c_str(), GENERIC_WRITE, share_all, nullptr, OPEN_EXISTING, 0, nullptr);
    return f.ok() ? 0 : last_error();
}

// On Windows the player's folder (under %APPDATA%) is theirs by its
// permissions; a reparse point in its place leads elsewhere and is refused.
int own_folder(const std::string& dir) {
    if (int e = make_directories(dir)) return e;
    DWORD a = attributes(dir);
    if (a == INVALID_FILE_ATTRIBUTES) return last_error();
    if (is_link(a)) return not_own_folder;
    return a & FILE_ATTRIBUTE_DIRECTORY ? 0 : ENOTDIR;
}

int open_lock(const std::string& name, const std::string&, lock& out) {
    out.handle = -1;
    const std::wstring w = os::wide(name);
    HANDLE h = INVALID_HANDLE_VALUE;
    // An existing lock first, then a new one made with CREATE_NEW, which
    // never creates a file at the far end of a link planted in its place.
    for (int attempt = 0; attempt < 3 && h == INVALID_HANDLE_VALUE; ++attempt) {
        h = CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE, share_all, nullptr, OPEN_EXISTING,
                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
            h = CreateFileW(w.c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                            nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_NOT_FOUND) break;
        h = CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE, share_all, nullptr, CREATE_NEW,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // A name that cannot be opened and cannot be made is a link to nowhere.
    if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS) return not_regular;
    if (h == INVALID_HANDLE_VALUE) {
        int error = last_error();
        DWORD a = attributes(name);
        return a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ? not_regular
                                                                                                           : error;
    }
    if (int e = check_regular(h)) {
        CloseHandle(h);
        return e;
    }
    out.handle = reinterpret_cast<std::intptr_t>(h);
    return 0;
}

int take_lock(lock& l, int wait_ms) {
    const auto start = std::chrono::steady_clock::now();
    HANDLE h = reinterpret_cast<HANDLE>(l.handle);
    for (;;) {
        OVERLAPPED at{};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
        if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) return last_error();
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(wait_ms)) return lock_held;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void close_lock(lock& l) {
    if (l.handle != -1) CloseHandle(reinterpret_cast<HANDLE>(l.handle));
    l.handle = -1;
}

int replace_file(const std::string& file, const std::string& bytes, std::string& where) {
    where = file;
    const DWORD old = attributes(file);
    const bool have_old = old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY);
    std::string temp;
    handle f;
    if (int error = create_fresh(file, temp, f)) {
        if (have_old && !is_link(old) && error == EACCES) return write_in_place(file, bytes, where);
        where = folder_of(file);
        return error;
    }
    int error = write_all(f.h, bytes) && FlushFileBuffers(f.h) ? 0 : last_error();
    CloseHandle(f.h);
    f.h = INVALID_HANDLE_VALUE;
    // MoveFileExW replaces the name itself, a link planted there too; it
    // never writes where a link leads. (ReplaceFileW would keep the old
    // file's permissions, but under Wine it deletes a link's far end.) The
    // new file has the folder's permissions, as the table's would be.
    const std::wstring wfile = os::wide(file), wtemp = os::wide(temp);
    if (!error && !MoveFileExW(wtemp.c_str(), wfile.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = last_error();
    if (error) {
        DeleteFileW(wtemp.c_str());
        if (have_old && !is_link(old) && error == EACCES) return write_in_place(file, bytes, where);
    }
    return error;
}

void remove_leftovers(const std::string& file) {
    const std::string dir = folder_of(file);
    const std::string prefix = base_name(file) + ".new.";
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(os::wide(dir + "\\" + prefix + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = os::utf8(found.cFileName);
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (name.find_first_not_of("0123456789abcdef.", prefix.size()) != std::string::npos) continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        DeleteFileW(os::wide(dir + "\\" + name).c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

}  // namespace file_layer

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/file_layer.h"
#include "platform/file_layer_system.h"
#include "platform/os.h"
#include "platform/os_windows.h"

namespace file_layer {
namespace {

constexpr DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int last_error() { return os::errno_of(GetLastError()); }

HANDLE handle_of(sys::handle h) { return reinterpret_cast<HANDLE>(h); }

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

// The handle when it is a regular file's, else it is closed.
int keep_regular(HANDLE h, sys::handle& out) {
    if (h == INVALID_HANDLE_VALUE) return last_error();
    if (int e = check_regular(h)) {
        CloseHandle(h);
        return e;
    }
    out = reinterpret_cast<sys::handle>(h);
    return 0;
}

std::string known_folder(const KNOWNFOLDERID& id) {
    PWSTR path = nullptr;
    std::string out;
    if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK) out = os::utf8(path);
    CoTaskMemFree(path);
    return out;
}

// %NAME%\Marvolan as the player's environment has it, else where the system keeps it.
std::string app_folder(const wchar_t* name, const KNOWNFOLDERID& id) {
    std::wstring value(32768, L'\0');
    DWORD n = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(n < value.size() ? n : 0);
    std::string base = value.size() > 2 && (value[1] == L':' || value[0] == L'\\') ? os::utf8(value) : known_folder(id);
    return base + "\\Marvolan";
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

OVERLAPPED at_offset(std::uint64_t at) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    o.OffsetHigh = static_cast<DWORD>(at >> 32);
    return o;
}

}  // namespace

std::string player_folder() { return app_folder(L"APPDATA", FOLDERID_RoamingAppData); }

std::string state_folder() { return app_folder(L"LOCALAPPDATA", FOLDERID_LocalAppData); }

// The user name, its letters and digits; what else it has makes no file name.
std::string player_id() {
    wchar_t name[257];
    DWORD n = sizeof name / sizeof name[0];
    std::string id;
    if (GetUserNameW(name, &n))
        for (const wchar_t* c = name; *c; ++c)
            if ((*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z') || (*c >= L'0' && *c <= L'9') || *c == L'_' ||
                *c == L'-')
                id += static_cast<char>(*c);
            else
                id += '_';
    return id.empty() ? "player" : id;
}

// GetFileAttributesW does not follow a link, so a dangling one exists too.
bool exists(const std::string& path) { return attributes(path) != INVALID_FILE_ATTRIBUTES; }

std::uint64_t stamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(os::wide(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    return ((static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime) ^
           (static_cast<std::uint64_t>(data.nFileSizeLow) << 40) ^ (static_cast<std::uint64_t>(data.ftCreationTime.dwLowDateTime) << 8) ^ 1;
}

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

// By the read-only attribute alone: the table is never opened to write but
// under its lock, where a save that finds it refused is kept for later.
int may_not_write(const std::string& file) {
    DWORD a = attributes(file);
    if (a == INVALID_FILE_ATTRIBUTES) return 0;
    return a & FILE_ATTRIBUTE_READONLY ? EACCES : 0;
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
    sys::handle kept = -1;
    if (int e = keep_regular(h, kept)) return e;
    out.handle = kept;
    return 0;
}

namespace sys {

kind kind_of(const std::string& path) {
    DWORD a = attributes(path);
    if (a == INVALID_FILE_ATTRIBUTES) return kind::none;
    return is_link(a) ? kind::link : a & FILE_ATTRIBUTE_DIRECTORY ? kind::other : kind::regular;
}

// CREATE_NEW: a name that exists (a planted file or link) is never opened,
// so never followed.
int create_new(const std::string& name, handle& out) {
    HANDLE h = CreateFileW(os::wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    out = reinterpret_cast<handle>(h);
    return 0;
}

// Shared as another program may share it, writing too.
int open_to_rewrite(const std::string& file, handle& out) {
    return keep_regular(CreateFileW(os::wide(file).c_str(), GENERIC_WRITE, share_all, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                        out);
}

int open_own(const std::string& name, handle& out) {
    return keep_regular(CreateFileW(os::wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, share_all, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr),
                        out);
}

int write_at(handle h, const std::string& bytes, std::uint64_t at) {
    for (std::size_t done = 0; done < bytes.size();) {
        DWORD n = 0;
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        OVERLAPPED o = at_offset(at + done);
        if (!WriteFile(handle_of(h), bytes.data() + done, chunk, &n, &o)) return last_error();
        if (n == 0) return ENOSPC;
        done += n;
    }
    return 0;
}

int read_at(handle h, std::string& bytes, std::uint64_t at, std::size_t max) {
    bytes.clear();
    char buffer[4096];
    while (bytes.size() < max) {
        DWORD n = 0;
        OVERLAPPED o = at_offset(at + bytes.size());
        if (!ReadFile(handle_of(h), buffer, sizeof buffer, &n, &o)) {
            if (GetLastError() == ERROR_HANDLE_EOF) break;
            return last_error();
        }
        if (n == 0) break;
        bytes.append(buffer, n);
    }
    if (bytes.size() > max) bytes.resize(max);
    return 0;
}

int size_of(handle h, std::uint64_t& size) {
    LARGE_INTEGER n{};
    if (!GetFileSizeEx(handle_of(h), &n)) return last_error();
    size = static_cast<std::uint64_t>(n.QuadPart);
    return 0;
}

int truncate(handle h, std::uint64_t size) {
    LARGE_INTEGER to{};
    to.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(handle_of(h), to, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_of(h))) return last_error();
    return 0;
}

int flush(handle h) { return FlushFileBuffers(handle_of(h)) ? 0 : last_error(); }

int close(handle h) { return CloseHandle(handle_of(h)) ? 0 : last_error(); }

bool removed(handle h) {
    FILE_STANDARD_INFO info{};
    return GetFileInformationByHandleEx(handle_of(h), FileStandardInfo, &info, sizeof info) &&
           (info.DeletePending || info.NumberOfLinks == 0);
}

// The new file has the folder's permissions, as the table's would be.
int match_old(handle, const std::string&, bool&) { return 0; }

// MoveFileExW replaces the name itself, a link planted there too; it never
// writes where a link leads. (ReplaceFileW would keep the old file's
// permissions, but under Wine it deletes a link's far end.)
int rename_over(const std::string& from, const std::string& to) {
    return MoveFileExW(os::wide(from).c_str(), os::wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : last_error();
}

void remove(const std::string& path) { DeleteFileW(os::wide(path).c_str()); }

// MOVEFILE_WRITE_THROUGH has flushed the move.
int sync_folder(const std::string&) { return 0; }

int make_folder(const std::string& dir) { return CreateDirectoryW(os::wide(dir).c_str(), nullptr) ? 0 : last_error(); }

// On Windows the player's folder (under %APPDATA%) is theirs by its
// permissions; a reparse point in its place leads elsewhere and is refused.
int check_own_folder(const std::string& dir) {
    DWORD a = attributes(dir);
    if (a == INVALID_FILE_ATTRIBUTES) return last_error();
    if (is_link(a)) return not_own_folder;
    return a & FILE_ATTRIBUTE_DIRECTORY ? 0 : ENOTDIR;
}

std::vector<std::string> file_names(const std::string& dir) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(os::wide(dir + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(os::utf8(found.cFileName));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

int try_lock(handle h) {
    OVERLAPPED at{};
    if (LockFileEx(handle_of(h), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) return 0;
    return GetLastError() == ERROR_LOCK_VIOLATION || GetLastError() == ERROR_IO_PENDING ? lock_held : last_error();
}

unsigned long process_id() { return GetCurrentProcessId(); }

}  // namespace sys
}  // namespace file_layer

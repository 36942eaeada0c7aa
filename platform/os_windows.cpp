// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/os.h"
#include "platform/os_windows.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace os {

// Carries out the program's file, console, process and memory requests through the Windows API.
// Strings arrive as UTF-8, pass through wide() to the UTF-16 calls, and come back through utf8();
// both converters ask for the length first and then fill a string of that size. Failures mostly
// reach the caller as an errno value by way of errno_of(). To replace a file, make_beside() opens
// a new one next to it, sync_file() pushes it to disk, and replace_file() moves it over the old
// name once it is closed, as it is opened unshared. A few functions have nothing to do here and
// return fixed answers.
std::wstring wide(const std::string& s) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Several Windows codes fold into one errno value, and a code not listed becomes EIO, so callers
// can test for EBUSY or EEXIST without knowing Windows codes.
int errno_of(unsigned long e) {
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    // Another program holds the file open: worth a wait.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EIO;
    }
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

// A result as long as the buffer means the name was cut off, because a name that fits is returned
// without counting its terminator. The buffer then doubles and the call is repeated: 260, 520,
// 1040 characters and so on. Returns "" if the system gives no name.
std::string own_executable() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return "";
        if (n < name.size()) {
            name.resize(n);
            return utf8(name);
        }
        name.resize(name.size() * 2);
    }
}

// The first call returns the size with the terminator, the second the length without it.
std::string current_directory() {
    DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return "";
    std::wstring dir(n, L'\0');
    n = GetCurrentDirectoryW(n, dir.data());
    // The directory can change between the two calls; a longer one no longer fits, and the result
    // is then the size needed rather than a length.
    if (n == 0 || n >= dir.size()) return "";
    dir.resize(n);
    return utf8(dir);
}

// Resolves against the current directory by text alone, so the path need not exist. On failure the
// caller gets its own path back unchanged, not an empty string.
std::string absolute(const std::string& path) {
    std::wstring w = wide(path);
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0) return path;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size()) return path;
    full.resize(n);
    return utf8(full);
}

// Returns 0 for a directory and otherwise an errno value as the result; errno itself is not set
// here.
int enterable_directory(const std::string& path) {
    DWORD a = GetFileAttributesW(wide(path).c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return errno_of(GetLastError());
    return a & FILE_ATTRIBUTE_DIRECTORY ? 0 : ENOTDIR;
}

bool change_directory(const std::string& dir) { return SetCurrentDirectoryW(wide(dir).c_str()) != 0; }

std::FILE* open_file(const std::string& path, const char* mode) {
    return _wfopen(wide(path).c_str(), wide(mode).c_str());
}

std::FILE* open_regular_file(const char* name) {
    // Without backup semantics a directory does not open; a device or pipe
    // does, and is refused by its type.
    HANDLE h = CreateFileW(wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // The error is saved before GetFileAttributesW can overwrite it. Opening a directory this
        // way fails as access denied, which errno_of() would turn into EACCES, so the attributes
        // are asked to tell EISDIR apart.
        DWORD e = GetLastError();
        DWORD a = GetFileAttributesW(wide(name).c_str());
        errno = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : errno_of(e);
        return nullptr;
    }
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        errno = EINVAL;
        return nullptr;
    }
    // From here the descriptor owns the handle: later failures must use _close(), and a
    // CloseHandle() as well would close it twice.
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, "rb");
    if (!f) {
        // _close() may change errno, so the reason _fdopen() failed is kept across it.
        int error = errno;
        _close(fd);
        errno = error;
    }
    return f;
}

// argv holds text in the process's code page, where some characters may already be lost, so the
// UTF-16 command line is split afresh. argv serves only if that split fails.
std::vector<std::string> arguments(int argc, char** argv) {
    int n = 0;
    LPWSTR* w = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!w) return {argv, argv + argc};
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(utf8(w[i]));
    // The array and its strings are one block, freed by a single LocalFree.
    LocalFree(w);
    return out;
}

// In text mode the C runtime would write each "\n" as "\r\n" and so change the bytes sent to a
// file or pipe.
void binary_standard_streams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool stdout_is_terminal() { return _isatty(_fileno(stdout)); }

// Returns one byte, or 0 at end of input or on failure; a zero byte in the input looks the same.
int read_key() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    bool console = GetConsoleMode(in, &mode);
    // Without line input the read returns at the first key instead of waiting for Enter. If input
    // is a file or pipe, GetConsoleMode fails and the mode is left alone. The old mode is put back
    // after the read because it belongs to the console and would outlast this call.
    if (console) SetConsoleMode(in, mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    unsigned char c = 0;
    DWORD n = 0;
    bool got = ReadFile(in, &c, 1, &n, nullptr) && n == 1;
    if (console) SetConsoleMode(in, mode);
    return got ? c : 0;
}

// Nothing on Windows waits on a descriptor (the X server's, on POSIX).
bool wait_readable(int, long long) { return true; }

void populate(void*, std::size_t) {}

void* open_library(const char*) { return nullptr; }

// open_library() gives null here, so a null library is answered with null instead of being passed
// on; GetProcAddress would look it up in the program itself.
void* library_symbol(void* library, const char* name) {
    return library ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name)) : nullptr;
}

// The libraries beneath SDL write nothing to standard error here.
int silence_stderr() { return -1; }
void restore_stderr(int) {}

// The size in bytes of the calling thread's stack, not of what is left of it.
unsigned long stack_limit() {
    ULONG_PTR low = 0, high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return high > low ? static_cast<unsigned long>(high - low) : 64000;
}

unsigned long free_memory() {
    MEMORYSTATUSEX m{};
    m.dwLength = sizeof m;
    if (!GlobalMemoryStatusEx(&m)) return 0;
    // unsigned long has 32 bits on Windows, so 8 GB free is reported as 4294967295 rather than cut
    // down to its low bits.
    return m.ullAvailPhys > 0xFFFFFFFFul ? 0xFFFFFFFFul : static_cast<unsigned long>(m.ullAvailPhys);
}

namespace {

// Six letters no other name beside it is likely to have.
std::wstring letters() {
    // Seeded once per process. The process id in the upper half keeps two programs started in the
    // same tick from sharing a sequence.
    static unsigned long long state = GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 32);
    std::wstring out;
    for (int i = 0; i < 6; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short cycles, so the character is picked
        // from the higher ones. Six characters of 36 give about 2.1 billion names; state moves on,
        // so a retry gets another.
        out += L"abcdefghijklmnopqrstuvwxyz0123456789"[(state >> 33) % 36];
    }
    return out;
}

// Takes over the handle: on failure it is closed here, directly or through the descriptor, so the
// caller must not close it again.
std::FILE* file_of(HANDLE h, const char* mode) {
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* f = _fdopen(fd, mode);
    if (!f) _close(fd);
    return f;
}

// A command line that the C runtime splits back into `args`.
std::wstring command_line(const std::vector<std::string>& args) {
    std::wstring line;
    for (const std::string& a : args) {
        std::wstring w = wide(a);
        if (!line.empty()) line += L' ';
        // An argument with no blank or quote goes in as it is, backslashes included. An empty one
        // must be quoted, or it would vanish from the line.
        if (!w.empty() && w.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
            line += w;
            continue;
        }
        line += L'"';
        for (std::size_t i = 0;; ++i) {
            std::size_t slashes = 0;
            while (i < w.size() && w[i] == L'\\') ++i, ++slashes;
            if (i == w.size()) {
                line.append(slashes * 2, L'\\');
                break;
            }
            // Before a quote, the backslashes are doubled and one more escapes the quote itself:
            // one backslash and a quote become three and a quote. Before other characters
            // backslashes stand for themselves.
            if (w[i] == L'"') line.append(slashes * 2 + 1, L'\\');
            else line.append(slashes, L'\\');
            line += w[i];
        }
        line += L'"';
    }
    return line;
}

}  // namespace

// The new file goes in the same directory as `path`, so a later replace_file() stays on one
// volume. `made` is set only on success.
std::FILE* make_beside(const std::string& path, std::string& made) {
    std::filesystem::path p(wide(path));
    std::filesystem::path dir = p.parent_path().empty() ? std::filesystem::path(L".") : p.parent_path();
    for (int tries = 0; tries < 100; ++tries) {
        std::wstring name = (dir / (L"." + p.filename().wstring() + L"." + letters())).wstring();
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            // CREATE_NEW never opens an existing file, so a taken name shows up as this error and
            // new letters are tried, up to 100 times.
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            errno = errno_of(GetLastError());
            return nullptr;
        }
        std::FILE* f = file_of(h, "wb");
        // file_of() has already closed the handle, which lets the empty file be deleted.
        if (!f) {
            DeleteFileW(name.c_str());
            return nullptr;
        }
        made = utf8(name);
        return f;
    }
    errno = EEXIST;
    return nullptr;
}

// fflush() moves the C buffer to the system, then _commit() moves it to disk; the other way round
// the buffered part would be missed.
bool sync_file(std::FILE* f) { return std::fflush(f) == 0 && _commit(_fileno(f)) == 0; }

void sync_directory(const std::string&) {}

bool replace_file(const std::string& from, const std::string& to) {
    // Without the flag that allows copying, a move to another volume fails instead of turning into
    // a copy that could stop halfway.
    if (MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    errno = errno_of(GetLastError());
    return false;
}

path_kind kind_of(const std::string& path) {
    std::wstring w = wide(path);
    // Asking for no access rights allows a look at a file that others hold open, and backup
    // semantics are what let a directory open.
    HANDLE h = CreateFileW(w.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // A path that exists but cannot be opened counts as none too.
    if (h == INVALID_HANDLE_VALUE) return path_kind::none;
    path_kind kind = path_kind::other;
    BY_HANDLE_FILE_INFORMATION mine {}, out {};
    if (GetFileType(h) == FILE_TYPE_CHAR || GetFileType(h) == FILE_TYPE_PIPE) {
        kind = path_kind::device;
    } else if (GetFileInformationByHandle(h, &mine)) {
        std::fflush(stdout);
        HANDLE o = GetStdHandle(STD_OUTPUT_HANDLE);
        // The volume serial and both halves of the file index identify a file whatever name it was
        // reached by, so with output sent to out.txt, .\out.txt is still recognised.
        if (o != INVALID_HANDLE_VALUE && o && GetFileInformationByHandle(o, &out) &&
            out.dwVolumeSerialNumber == mine.dwVolumeSerialNumber && out.nFileIndexHigh == mine.nFileIndexHigh &&
            out.nFileIndexLow == mine.nFileIndexLow)
            kind = path_kind::standard_output;
        else
            kind = mine.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? path_kind::directory : path_kind::regular;
    }
    CloseHandle(h);
    return kind;
}

std::FILE* open_device(const std::string& path) { return _wfopen(wide(path).c_str(), L"wb"); }

std::string make_directory_in(const std::string& base, const std::string& prefix) {
    for (int tries = 0; tries < 100; ++tries) {
        std::wstring name = wide(base) + L"\\" + wide(prefix) + letters();
        // Creation fails if the name exists, so success means that the directory is new. Only a
        // taken name is retried; other errors end the loop at once.
        if (CreateDirectoryW(name.c_str(), nullptr)) return utf8(name);
        if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    errno = errno_of(GetLastError());
    return "";
}

// A variable that is unset and one that is empty both give "".
std::string environment(const char* name) {
    const wchar_t* v = _wgetenv(wide(name).c_str());
    return v ? utf8(v) : "";
}

std::string temporary_directory() {
    wchar_t buffer[MAX_PATH + 2];
    DWORD n = GetTempPathW(MAX_PATH + 2, buffer);
    if (n == 0 || n > MAX_PATH + 1) return "";
    std::wstring dir(buffer, n);
    while (dir.size() > 3 && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
    return utf8(dir);
}

// Returns the program's exit code, or -1 if it could not be started or its code not read.
int run_and_wait(const std::vector<std::string>& args) {
    if (args.empty()) return -1;
    std::wstring line = command_line(args);
    STARTUPINFOW si {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi {};
    // Output still buffered here would otherwise appear after the child's on a shared stream.
    std::fflush(nullptr);
    // The command line is passed as writable memory because CreateProcessW may change it. Handles
    // are inherited so that the child can use redirected streams.
    if (!CreateProcessW(wide(args[0]).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    // Ctrl+C is the program's to take; this one waits to clear up after it.
    SetConsoleCtrlHandler(nullptr, TRUE);
    WaitForSingleObject(pi.hProcess, INFINITE);
    // Ignoring Ctrl+C is switched on only after the child is created, since a child inherits that
    // setting and would ignore the key too.
    SetConsoleCtrlHandler(nullptr, FALSE);
    DWORD code = 0;
    bool got = GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return got ? static_cast<int>(code) : -1;
}

}  // namespace os

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/os.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace os {

// Answers the program's requests with POSIX calls and reports failure through return values, in
// several cases with errno for the reason. It keeps no state between calls; what must be undone
// later is handed to the caller, as silence_stderr() does with the descriptor that
// restore_stderr() takes back. make_beside(), sync_file(), replace_file() and sync_directory() are
// the steps of writing a file whole: fill a new file, put it on the disk, rename it over the old
// one, then record the new name.
bool is_separator(char c) { return c == '/'; }

std::string own_executable() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string current_directory() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    return ec ? std::string() : dir.string();
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.string();
}

int enterable_directory(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return ::access(path.c_str(), X_OK) != 0 ? errno : 0;
}

bool change_directory(const std::string& dir) { return ::chdir(dir.c_str()) == 0; }

std::FILE* open_file(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::FILE* open_regular_file(const char* name) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer. The type is then checked
    // on the descriptor, so it is that of the file really opened, and the flag is cleared again
    // for ordinary reads.
    int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    int error = 0;
    if (::fstat(fd, &st) != 0) error = errno;
    else if (!S_ISREG(st.st_mode)) error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
    std::FILE* f = error ? nullptr : ::fdopen(fd, "rb");
    if (!f) {
        // Saved first, because close() may change errno.
        if (!error) error = errno;
        ::close(fd);
        errno = error;
    }
    return f;
}

std::vector<std::string> arguments(int argc, char** argv) { return {argv, argv + argc}; }

void binary_standard_streams() {}

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO); }

int read_key() {
    unsigned char c = 0;
    termios saved{};
    bool tty = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        termios raw = saved;
        // Without ICANON a byte arrives without waiting for Enter. ISIG is left alone, so Ctrl+C
        // still raises its signal.
        raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    // Reads the descriptor directly, so bytes already in stdin's own buffer are not seen here.
    ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (tty) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return n == 1 ? c : 0;
}

bool wait_readable(int fd, long long us) {
    pollfd p{fd, POLLIN, 0};
    // Splits the time into seconds and nanoseconds: 2500000 us become 2 s and 500000000 ns.
    timespec t{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000 * 1000)};
    return ::ppoll(&p, 1, &t, nullptr) != 0;
}

void populate(void* start, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    // madvise() wants an address on a page boundary, so the start is rounded down; the mask relies
    // on the page size being a power of two.
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(start) + bytes;
    // A piece at a time from the end: the call holds the memory map's lock,
    // which another thread's mmap then waits for, and a buffer being filled
    // from its start meanwhile meets it halfway.
    const std::uintptr_t piece = 64 * page;
    for (auto to = end; to > first;) {
        // A page-aligned buffer of 150 pages is taken as pages 86 to 149, 22 to 85, then 0 to 21.
        // The test also keeps to - piece from going below first.
        const auto from = to - first > piece ? (to - piece) & ~(page - 1) : first;
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        to = from;
    }
#else
    (void)start;
    (void)bytes;
#endif
}

void* open_library(const char* name) { return ::dlopen(name, RTLD_NOW | RTLD_LOCAL); }

void* library_symbol(void* library, const char* name) { return library ? ::dlsym(library, name) : nullptr; }

int silence_stderr() {
    // Text still buffered goes out before the switch, or it would end up in /dev/null.
    std::fflush(stderr);
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return -1;
    int saved = ::dup(STDERR_FILENO);
    if (saved >= 0) ::dup2(null, STDERR_FILENO);
    ::close(null);
    return saved;
}

void restore_stderr(int saved) {
    if (saved < 0) return;
    // Flushed while the descriptor still points at /dev/null, so that silenced text does not
    // appear after the switch back.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
}

unsigned long stack_limit() {
    rlimit rl{};
    // An unlimited stack gives 64000 as well, as RLIM_INFINITY is no usable size.
    if (::getrlimit(RLIMIT_STACK, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return 64000;
    return static_cast<unsigned long>(rl.rlim_cur);
}

unsigned long free_memory() {
    long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<unsigned long>(pages) * static_cast<unsigned long>(size) : 0;
}

std::FILE* make_beside(const std::string& path, std::string& made) {
    std::filesystem::path p(path);
    std::string dir = p.parent_path().empty() ? "." : p.parent_path().string();
    // The same folder means the same file system as a rule, which rename() needs. For "out.dat"
    // the pattern is "./.out.dat.XXXXXX", and mkstemp() writes the letters into the buffer.
    std::string pattern = dir + "/." + p.filename().string() + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = ::mkstemp(buffer.data());
    if (fd < 0) return nullptr;
    // The mode of the file it replaces, or 0666 less the umask (mkstemp's is 0600).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        // The umask can only be read by setting it, so it is put back at once. A umask of 022
        // gives mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        int saved = errno;
        ::close(fd);
        ::unlink(buffer.data());
        errno = saved;
        return nullptr;
    }
    made = buffer.data();
    return f;
}

// fsync() covers only what the kernel has been given, so the stream's buffer must be flushed
// first.
bool sync_file(std::FILE* f) { return std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0; }

void sync_directory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool replace_file(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }

path_kind kind_of(const std::string& path) {
    struct stat st {}, out {};
    if (::stat(path.c_str(), &st) != 0) return path_kind::none;
    std::fflush(stdout);
    // Device and inode together identify a file. This comes before the type tests because output
    // redirected to a file would otherwise count as regular.
    if (::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == st.st_dev && out.st_ino == st.st_ino)
        return path_kind::standard_output;
    if (S_ISREG(st.st_mode)) return path_kind::regular;
    if (S_ISDIR(st.st_mode)) return path_kind::directory;
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return path_kind::device;
    return path_kind::other;
}

std::FILE* open_device(const std::string& path) {
    // O_NOCTTY keeps a terminal opened here from becoming the controlling one.
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
}

std::string make_directory_in(const std::string& base, const std::string& prefix) {
    std::string pattern = base + "/" + prefix + "XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return ::mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

std::string environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string temporary_directory() {
    std::string tmp = environment("TMPDIR");
    // A relative or unset TMPDIR falls back to /tmp, so the result does not depend on the current
    // directory.
    return tmp.starts_with('/') ? tmp : "/tmp";
}

int run_and_wait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Without this, parent and child would each hold a copy of unwritten output and it could
    // appear twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        ::_exit(127);
    }
    // Ignored only after the fork, so the child keeps the handling it inherited and Ctrl+C can end
    // it while the parent goes on waiting.
    struct sigaction ignore {}, old_int{}, old_quit{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignore, &old_int);
    ::sigaction(SIGQUIT, &ignore, &old_quit);
    int status = 0;
    int result = 0;
    // A signal that interrupts the wait just starts it again; other errors give -1 once the old
    // handlers are back.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            result = -1;
            break;
        }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    if (result < 0) return -1;
    // A child ended by SIGTERM, signal 15, gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace os

#include "scores/score_keeping.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos.h"
#include "scores/score_table.h"
#include "base/strings.h"

namespace {

const char* const stock_table = "scores";
// A package installs this file beside its data: its folder is never the
// game's to write, whoever plays, root too.
const char* const installed_marker = "installed";

// Once the table cannot be kept, the rest of the run plays on this one.
struct table_in_memory {
    bool active = false;
    bool has_entry = false;
    score_record table[num_scores];
};
table_in_memory memory;

std::string home_directory() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
}

std::string player_data_directory() {
    // A relative XDG_DATA_HOME is to be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base = xdg && xdg[0] == '/' ? std::string(xdg) : home_directory() + "/.local/share";
    return base + "/marvolan";
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    char cwd[4096];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

const char* reason(int error) { return error == EINVAL ? "not a regular file" : std::strerror(error); }

void keep_in_memory(const score_record table[num_scores], const std::string& file, int error) {
    memory.active = true;
    std::memcpy(memory.table, table, sizeof memory.table);
    std::fprintf(stderr, "%s: the scores cannot be kept: %s: %s\n", program_name, absolute(file).c_str(),
                 reason(error));
}

// Why a table that exists may not be rewritten, or 0. The write bits count
// for everyone, the superuser too.
int not_writable(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return 0;
    if (::access(file.c_str(), W_OK) != 0) return errno;
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

// The records of the table where it is, else of the stock one; `error` is
// the table's own.
int read_place_records(const score_place& place, score_record* out, int max, int& error) {
    int n = read_score_records(place.file.c_str(), out, max, &error);
    if (error == ENOENT && !place.stock.empty()) n = read_score_records(place.stock.c_str(), out, max);
    return n;
}

int read_place(const score_place& place, score_record table[num_scores]) {
    int error = 0;
    fill_score_table(table, read_place_records(place, table, num_scores, error));
    if (error == ENOENT) return 0;
    return error ? error : not_writable(place.file);
}

// Every missing directory on the way, private to the player.
int make_directories(const std::string& dir) {
    if (dir.empty() || ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) return 0;
    if (errno != ENOENT) return errno;
    if (int e = make_directories(dos::directory_of(dir))) return e;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// Advisory, so a reader never waits. A lock file that cannot be had leaves
// the write unlocked: the entry is still merged into a fresh table.
int lock_table(const std::string& file) {
    const std::string name = file + ".lock";
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return fd;
}

}  // namespace

score_place find_score_place() {
    if (::access(installed_marker, F_OK) != 0 && ::access(".", W_OK) == 0) return {stock_table, ""};
    return {player_data_directory() + "/" + stock_table, stock_table};
}

void current_score_table(score_record table[num_scores]) {
    if (!memory.active) {
        const score_place place = find_score_place();
        int error = read_place(place, table);
        if (!error) return;
        keep_in_memory(table, place.file, error);
    }
    std::memcpy(table, memory.table, sizeof memory.table);
}

int shown_score_records(score_record* out, int max) {
    if (memory.has_entry) {
        int n = max < num_scores ? max : num_scores;
        std::memcpy(out, memory.table, sizeof(score_record) * static_cast<std::size_t>(n > 0 ? n : 0));
        return n;
    }
    int error = 0;
    return read_place_records(find_score_place(), out, max, error);
}

void record_score(const char* initials, int score) {
    if (!memory.active) {
        const score_place place = find_score_place();
        int error = place.stock.empty() ? 0 : make_directories(dos::directory_of(place.file));
        int lock = error ? -1 : lock_table(place.file);
        score_record table[num_scores];
        int read_error = read_place(place, table);
        if (!error) error = read_error;
        if (!error && qualifies(table, score)) {
            insert_score(table, initials, score);
            write_score_table(place.file.c_str(), table);
        }
        if (lock >= 0) ::close(lock);
        if (!error) return;
        keep_in_memory(table, place.file, error);
    }
    if (!qualifies(memory.table, score)) return;
    insert_score(memory.table, initials, score);
    memory.has_entry = true;
}

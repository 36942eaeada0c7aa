#include "platform/web/score_mirror.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "scores/score_file.h"
#include "scores/score_table.h"

namespace {

// The page's storage holds the file's bytes as a string of char codes 0..255.
constexpr const char* storage_key = "marvolan/scores";
constexpr long largest = 1 << 20;  // a score table is some 100 bytes

// -1 when nothing is stored or the storage cannot be read.
EM_JS(int, stored_size, (const char* key), {
    var s = Module.marvolan.storage_get(UTF8ToString(key));
    return s === null ? -1 : s.length;
});

EM_JS(void, stored_read, (const char* key, char* out, int capacity), {
    var bytes = Module.marvolan.storage_get(UTF8ToString(key));
    if (bytes === null) return;
    HEAPU8.set(bytes.subarray(0, capacity), out);
});

// 1 once the storage holds the bytes.
EM_JS(int, stored_write, (const char* key, const char* data, int size), {
    return Module.marvolan.storage_set(UTF8ToString(key), HEAPU8.subarray(data, data + size)) ? 1 : 0;
});

// The table's lock, shared by every tab of the page (the Web Locks API).
EM_ASYNC_JS(void, storage_lock, (), { await Module.marvolan.storage_lock(); });
EM_JS(void, storage_unlock, (), { Module.marvolan.storage_unlock(); });

// What the storage holds now; false when nothing (or too much) is stored.
bool read_stored(std::string& bytes) {
    int size = stored_size(storage_key);
    if (size < 0 || size > largest) return false;
    bytes.assign(static_cast<std::size_t>(size), '\0');
    stored_read(storage_key, bytes.data(), size);
    return true;
}

bool read_file(const std::string& name, std::string& bytes) {
    bytes.clear();
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f) return false;
    char chunk[4096];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
    std::fclose(f);
    return true;
}

bool write_file(const std::string& name, const std::string& bytes) {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

// The clean records of a table's bytes.
int records_of(const std::string& bytes, score_record* out, int max) {
    const char* scratch = "/tmp/marvolan-scores-merge";
    if (!write_file(scratch, bytes)) return 0;
    int n = read_score_records(scratch, out, max);
    std::remove(scratch);
    return n;
}

// How many records of `ours` the table `base` does not have.
int added(const std::string& base, const std::string& ours, score_record* out = nullptr) {
    score_record before[num_scores], after[num_scores];
    int n_before = records_of(base, before, num_scores);
    int n_after = records_of(ours, after, num_scores);
    bool matched[num_scores] = {};
    int n = 0;
    for (int a = 0; a < n_after; ++a) {
        bool old = false;
        for (int b = 0; b < n_before && !old; ++b)
            if (!matched[b] && before[b].score == after[a].score &&
                std::strcmp(before[b].initials, after[a].initials) == 0)
                matched[b] = old = true;
        if (!old && out) out[n] = after[a];
        n += !old;
    }
    return n;
}

}  // namespace

namespace web {

score_mirror::score_mirror(std::string f) : file(std::move(f)) {}

score_mirror::stamp score_mirror::look() const {
    stamp s;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return s;
    s.exists = true;
    s.ino = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

void score_mirror::restore() {
    std::string bytes;
    if (read_stored(bytes) && ((have_stored && bytes == stored) || write_file(file, bytes))) {
        stored = bytes;
        have_stored = true;
    }
    if (read_file(file, bytes)) {
        constexpr std::size_t most_versions = 16;
        if (versions.size() == most_versions) versions.erase(versions.begin() + 1);
        versions.push_back(std::move(bytes));
    }
    seen = look();
}

std::string score_mirror::merge(const std::string& fresh, const std::string& base, const std::string& ours) {
    score_record table[num_scores], news[num_scores];
    const char* scratch = "/tmp/marvolan-scores-fresh";
    write_file(scratch, fresh);
    read_score_table(scratch, table);
    std::remove(scratch);
    int n = added(base, ours, news);
    for (int i = 0; i < n; ++i)
        if (qualifies(table, news[i].score)) insert_score(table, news[i].initials, news[i].score);
    std::string bytes;
    if (!write_score_table(file.c_str(), table) || !read_file(file, bytes)) return ours;
    return bytes;
}

void score_mirror::save_if_changed(bool may_wait) {
    stamp now = look();
    if (now == seen) return;
    seen = now;
    if (!now.exists || now.size > static_cast<std::uint64_t>(largest)) return;
    std::string bytes;
    if (!read_file(file, bytes)) return;
    if (have_stored && bytes == stored) return;
    if (may_wait) {
        storage_lock();
        std::string fresh;
        if (read_stored(fresh) && !versions.empty()) {
            // The earliest of equals: a table read before another tab's entry
            // came looks the same from here as one read after it, and the
            // earlier base only adds what this tab added.
            const std::string* base = &versions.front();
            int least = added(*base, bytes);
            for (const std::string& v : versions) {
                int n = added(v, bytes);
                if (n < least) {
                    least = n;
                    base = &v;
                }
            }
            // Another tab stored a table since the program read its own: what it added goes into that one.
            if (*base != fresh) {
                bytes = merge(fresh, *base, bytes);
                seen = look();
            }
        }
    }
    if (stored_write(storage_key, bytes.data(), static_cast<int>(bytes.size()))) {
        stored = bytes;
        have_stored = true;
        versions.assign(1, std::move(bytes));
        ++saves;
    }
    if (may_wait) storage_unlock();
}

}  // namespace web

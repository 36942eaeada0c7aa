// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/web/score_mirror.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <utility>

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

}  // namespace

namespace web {

score_mirror::score_mirror(std::string f, score_merge r) : file(std::move(f)), rule(r) {}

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
            int least = rule.added(*base, bytes);
            for (const std::string& v : versions) {
                int n = rule.added(v, bytes);
                if (n < least) {
                    least = n;
                    base = &v;
                }
            }
            // Another tab stored a table since the program read its own: what it added goes into that one.
            if (*base != fresh) {
                std::string merged;
                if (rule.merge(file, fresh, *base, bytes) && read_file(file, merged)) bytes = std::move(merged);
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

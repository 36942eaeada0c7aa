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
    int size = stored_size(storage_key);
    if (size >= 0 && size <= largest) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        stored_read(storage_key, bytes.data(), size);
        if (FILE* f = std::fopen(file.c_str(), "wb")) {
            bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
            if (std::fclose(f) == 0 && ok) {
                stored = std::move(bytes);
                have_stored = true;
            }
        }
    }
    seen = look();
}

void score_mirror::save_if_changed() {
    stamp now = look();
    if (now == seen) return;
    seen = now;
    if (!now.exists || now.size > static_cast<std::uint64_t>(largest)) return;
    std::string bytes;
    if (FILE* f = std::fopen(file.c_str(), "rb")) {
        char chunk[4096];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
        std::fclose(f);
    } else {
        return;
    }
    if (have_stored && bytes == stored) return;
    if (stored_write(storage_key, bytes.data(), static_cast<int>(bytes.size()))) {
        stored = std::move(bytes);
        have_stored = true;
        ++saves;
    }
}

}  // namespace web

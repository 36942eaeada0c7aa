// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-qse-open QSE OUT: the question file with every line descrambled,
// which compresses where scrambled text hardly does. The page's program
// scrambles it back before the game starts; this makes sure that gives the
// file's very bytes.
#include <cstdio>
#include <string>

#include "quiz/open_text.h"

namespace {

bool read_all(const char* path, std::string& out) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool write_all(const char* path, const std::string& bytes) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: marvolan-qse-open QSE OUT\n");
        return 2;
    }
    std::string file, opened, again;
    if (!read_all(argv[1], file)) {
        std::fprintf(stderr, "marvolan-qse-open: cannot read %s\n", argv[1]);
        return 1;
    }
    opened = file;
    bool ok = open_lines(opened);
    again = opened;
    if (!ok || !close_lines(again) || again != file) {
        std::fprintf(stderr, "marvolan-qse-open: %s has a line that cannot be scrambled back as it is\n", argv[1]);
        return 1;
    }
    if (!write_all(argv[2], opened)) {
        std::fprintf(stderr, "marvolan-qse-open: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

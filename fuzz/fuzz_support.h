// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// What every fuzz target shares. The readers open files by bare name in the
// current directory, so each process works in a fresh directory of its own;
// drawing needs a back end and the graphics screen, opened once.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gfx/screen.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"

namespace fuzz_support {

inline std::string& own_directory() {
    static std::string dir;
    return dir;
}

inline void remove_own_directory() {
    std::error_code ec;
    if (!own_directory().empty()) std::filesystem::remove_all(own_directory(), ec);
}

// Makes a new, empty temporary directory current, once per process.
inline void enter_own_directory() {
    if (!own_directory().empty()) return;
    std::string base = std::filesystem::temp_directory_path().string() + "/marvolan_fuzz_XXXXXX";
    if (!::mkdtemp(base.data()) || ::chdir(base.c_str()) != 0) {
        std::perror("marvolan fuzz: temporary directory");
        std::abort();
    }
    own_directory() = base;
    std::atexit(remove_own_directory);
}

// A headless back end of its own for each input, so that no script or clock
// carries over from the one before; the clock limit is out of reach.
inline headless::backend& fresh_backend(bool mouse = false) {
    static headless::backend* b = nullptr;
    headless::options o;
    o.max_ticks = std::int64_t{1} << 60;
    o.mouse = mouse;
    auto* next = new headless::backend(o);
    platform::install(next);
    delete b;
    b = next;
    keyboard::clear();
    return *b;
}

// The graphics screen, opened on the first call and left open.
inline void open_screen() {
    static screen* s = [] {
        fresh_backend();
        return new screen;
    }();
    (void)s;
}

inline void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(name, "wb");
    if (!f) {
        std::perror(name);
        std::abort();
    }
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

inline std::string read_file(const char* name) {
    std::string out;
    if (std::FILE* f = std::fopen(name, "rb")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        std::fclose(f);
    }
    return out;
}

// Stops the run with a message: a property that must hold did not.
[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "marvolan fuzz: %s\n", what);
    std::abort();
}

}  // namespace fuzz_support

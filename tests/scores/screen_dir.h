// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A fixture for the screens: graphics open on a headless back end that lets a
// test look in while the program waits, and a directory of its own as the
// program's directory.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "gfx/screen.h"
#include "platform/display.h"
#include "platform/headless/headless.h"

// Calls the test back whenever the program idles at a poll or starts a wait.
struct probe_backend : headless::backend {
    std::function<void()> on_idle, on_wait;
    void idle() override {
        if (on_idle) on_idle();
        headless::backend::idle();
    }
    void wait_until(std::int64_t tick) override {
        if (on_wait) on_wait();
        headless::backend::wait_until(tick);
    }
};

// While it lives, no file can grow past 20 bytes, as on a full disk (a file
// size limit holds for the superuser too).
struct full_disk {
    rlimit old{};
    void (*old_handler)(int) = nullptr;
    full_disk() {
        getrlimit(RLIMIT_FSIZE, &old);
        old_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 20;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~full_disk() {
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, old_handler);
    }
};

// Standard error while it lives, kept in a pipe: no file size limit cuts it.
struct stderr_pipe {
    int saved = ::dup(2), ends[2] = {-1, -1};
    stderr_pipe() {
        if (::pipe(ends) == 0) ::dup2(ends[1], 2);
    }
    std::string text() {
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(ends[1]);
        std::string out;
        char buf[4096];
        for (ssize_t n; (n = ::read(ends[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        ::close(ends[0]);
        ::close(saved);
        return out;
    }
};

class screen_dir : public ::testing::Test {
protected:
    probe_backend hb;
    std::unique_ptr<screen> s;
    std::filesystem::path dir, old_dir;

    void SetUp() override {
        old_dir = std::filesystem::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::path(::testing::TempDir()) /
              ("screens_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        platform::install(&hb);
        s = std::make_unique<screen>();
    }
    void TearDown() override {
        s.reset();
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
    }

public:
    static void write_file(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string read_file(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A 50 x 50 sprite file of one colour.
    static void write_sprite(const std::string& base, int colour) {
        std::string bytes(118, '\0');
        for (int y = 0; y < 50; ++y) {
            bytes += std::string(25, static_cast<char>(colour * 17));
            bytes += std::string(3, '\0');
        }
        write_file(base + ".bmp", bytes);
    }

    // The names in the program's directory, sorted, with a blank after each.
    static std::string names() {
        std::set<std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(".")) all.insert(e.path().filename().string());
        std::string out;
        for (const auto& n : all) out += n + " ";
        return out;
    }

    static int pixel(int x, int y) { return display::memory[y][x]; }
    // Pixels of `colour` in the rectangle, corners included.
    static int count(int colour, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x) n += display::memory[y][x] == colour;
        return n;
    }
    // Pixels not of colour 0 in the rectangle.
    static int ink(int left, int top, int right, int bottom) {
        return (right - left + 1) * (bottom - top + 1) - count(0, left, top, right, bottom);
    }
};

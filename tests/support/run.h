// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Runs a command line through the shell and collects what it printed.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

struct run_result {
    int code = -1;
    std::string out, err;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// `command` runs under /bin/sh; standard input is empty unless redirected.
inline run_result run(const std::string& command) {
    std::string base = ::testing::TempDir() + "run_" + std::to_string(::getpid());
    // The line end lets a command end with a # comment.
    std::string line = "(" + command + "\n) >" + base + ".out 2>" + base + ".err </dev/null";
    int status = std::system(line.c_str());
    run_result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(base + ".out");
    r.err = slurp(base + ".err");
    return r;
}

inline std::string game_dir() { return MARVOLAN_GAME_DIR; }
inline std::string headless_runner() { return std::string(MARVOLAN_GAME_DIR) + "/marvolan-headless"; }

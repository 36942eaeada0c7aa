// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack run as a program: its path, scratch files, its findings.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run.h"

// Gives tests the program's path, scratch files to feed it, and parsers that cut its text down to
// short strings to compare. A source goes to disk through written(), which gets its path from
// temp(). That same path is what reported() and skips_of() match at the start of a line, so it
// must be spelled as the program prints it; lines that do not fit are dropped, not treated as
// failures.
inline std::string tool() { return game_dir() + "/marvolan-pack"; }
inline std::string shipped_source() { return std::string(MARVOLAN_SOURCE_DIR) + "/data/questions/marvolan.txt"; }

// A file name of its own for the running test.
inline std::string temp(const std::string& name) {
    // Runs once per process, on the first call. The process id keeps parallel runs apart, and the
    // removal clears what an earlier process with the same id left behind.
    static const std::string dir = [] {
        std::string d = ::testing::TempDir() + "pack_" + std::to_string(::getpid()) + "/";
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + name;
}

inline std::string written(const std::string& name, const std::string& bytes) {
    std::string path = temp(name);
    // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before a caller passes the path to another process.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// "LINE: error" or "LINE:COLUMN: warning" for each problem reported about `file`.
inline std::vector<std::string> reported(const std::string& output, const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, file.size() + 1, file + ":") != 0) continue;
        std::string rest = line.substr(file.size() + 1);
        if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0]))) continue;  // the summary
        std::size_t colon = rest.find(": ");
        // For "12:5: warning: text", colon is 4 and kind_end is 13, which keeps "12:5: warning".
        // With no ": " the start wraps round to 1, a harmless search whose result the next line
        // rejects.
        std::size_t kind_end = rest.find(':', colon + 2);
        if (colon == std::string::npos || kind_end == std::string::npos) continue;
        out.push_back(rest.substr(0, kind_end));
    }
    return out;
}

inline std::string formats(const std::string& name) {
    return std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/formats/" + name;
}

// The questions of a source, one a line: "Stage: question = correct".
inline std::vector<std::string> questions_of(const std::string& source) {
    std::vector<std::string> out;
    std::istringstream in(source);
    std::string stage;
    std::vector<std::string> block;
    auto flush = [&] {
        // The correct answer is taken by position, as the line right after the question; a block
        // of one line yields nothing.
        if (block.size() >= 2) out.push_back(stage + ": " + block[0] + " = " + block[1]);
        block.clear();
    };
    for (std::string line; std::getline(in, line);) {
        // Only between blocks is "# " a stage heading; inside a block it is kept as text.
        if (line.compare(0, 2, "# ") == 0 && block.empty()) {
            stage = line.substr(2);
        } else if (line.empty()) {
            flush();
        } else {
            block.push_back(line);
        }
    }
    // The last block may end at the end of the input, with no blank line to flush it.
    flush();
    return out;
}

// "LINE: reason" of each question skipped.
inline std::vector<std::string> skips_of(const std::string& err, const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        std::size_t at = line.find(": warning: question skipped: ");
        if (line.compare(0, file.size() + 1, file + ":") != 0 || at == std::string::npos) continue;
        std::string where = line.substr(file.size() + 1, at - file.size() - 1);
        // 29 is the length of the marker searched for above, so the two must change together.
        // "q.txt:7: warning: question skipped: no answer" gives "7: no answer".
        out.push_back(where + ": " + line.substr(at + 29));
    }
    return out;
}

// A program's output, a line each.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The questions taken, their stage named after a file of the running test
// without the test's name in front.
inline std::vector<std::string> taken_here(const std::string& source) {
    std::string prefix = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_";
    std::vector<std::string> out = questions_of(source);
    for (std::string& t : out)
        if (t.compare(0, prefix.size(), prefix) == 0) t.erase(0, prefix.size());
    return out;
}

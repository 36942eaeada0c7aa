// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Compiles tune sources into the game's tone files:
//   marvolan-tunes OUT_DIR NAME.no1.txt...   writes OUT_DIR/NAME.no1
// Every source is read and checked before any file is written.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/tunes/tune.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: marvolan-tunes OUT_DIR NAME.no1.txt...\n";
        return 2;
    }
    struct output {
        std::string path, text;
    };
    std::vector<output> outputs;
    for (int i = 2; i < argc; ++i) {
        std::filesystem::path source = argv[i];
        std::ifstream in(source);
        if (!in || source.extension() != ".txt") {
            std::cerr << "marvolan-tunes: " << source.string() << ": cannot open a .txt tune source\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::vector<int> steps;
        std::string error;
        if (!compile_tune(text.str(), steps, error)) {
            std::cerr << "marvolan-tunes: " << source.string() << ": " << error << "\n";
            return 1;
        }
        outputs.push_back({std::string(argv[1]) + "/" + source.stem().string(), tone_file_text(steps)});
    }
    for (const auto& o : outputs) {
        // Written beside the target and renamed, so a failed run leaves no half file.
        std::string temp = o.path + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary);
            out << o.text;
            if (!out) {
                std::cerr << "marvolan-tunes: cannot write " << o.path << "\n";
                return 1;
            }
        }
        std::error_code ec;
        std::filesystem::rename(temp, o.path, ec);
        if (ec) {
            std::cerr << "marvolan-tunes: cannot write " << o.path << "\n";
            return 1;
        }
    }
    return 0;
}

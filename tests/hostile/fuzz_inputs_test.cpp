// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Every input kept for the fuzz targets, the seeds and the ones that once
// broke something, fed to the same entry functions in the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#define MARVOLAN_FUZZ_NO_MAIN
#include "fuzz/headless_script_fuzz.cpp"
#include "fuzz/help_fuzz.cpp"
#include "fuzz/pack_container_fuzz.cpp"
#include "fuzz/pack_import_fuzz.cpp"
#include "fuzz/pack_source_fuzz.cpp"
#include "fuzz/question_file_fuzz.cpp"
#include "fuzz/recording_fuzz.cpp"
#include "fuzz/score_entry_fuzz.cpp"
#include "fuzz/score_screen_fuzz.cpp"
#include "fuzz/sprite_fuzz.cpp"
#include "fuzz/tune_fuzz.cpp"

namespace {

// One fuzz target. `name` is also the folder of its inputs below fuzz/corpus and fuzz/regressions,
// so the two must be spelled alike.
struct target {
    const char* name;
    int (*entry)(const std::uint8_t*, std::size_t);
};

// Found by GoogleTest through the argument's type; without it a parameter would be printed as raw
// bytes.
void PrintTo(const target& t, std::ostream* os) { *os << t.name; }

// A missing directory gives an empty list, not an error. The sort is needed because a directory is
// walked in no fixed order.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    if (std::filesystem::is_directory(dir))
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

class fuzz_inputs : public ::testing::TestWithParam<target> {};

TEST_P(fuzz_inputs, run_cleanly) {
    const std::filesystem::path fuzz = std::filesystem::path(MARVOLAN_SOURCE_DIR) / "fuzz";
    const auto seeds = files_in(fuzz / "corpus" / GetParam().name);
    // Catches a misspelled name or a lost corpus, which would otherwise pass with nothing run.
    // Regressions may be absent, as not every target need have one.
    EXPECT_FALSE(seeds.empty()) << "no seeds for " << GetParam().name;
    auto inputs = seeds;
    for (const auto& p : files_in(fuzz / "regressions" / GetParam().name)) inputs.push_back(p);
    for (const auto& p : inputs) {
        SCOPED_TRACE(p.string());
        // Read as binary so the bytes reach the target unchanged. An empty file is passed on too,
        // with size 0.
        std::ifstream in(p, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string data = bytes.str();
        // Zero is what a libFuzzer entry function returns for an input it handled. The length goes
        // along with the pointer because the data may hold zero bytes.
        EXPECT_EQ(GetParam().entry(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()), 0);
    }
}

// A new target needs its include above and a row here. Its name becomes the end of the test's
// name, as in run_cleanly/sprite, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(each_target, fuzz_inputs,
                         ::testing::Values(target{"headless_script", headless_script_fuzz::one_input},
                                           target{"help", help_fuzz::one_input},
                                           target{"pack_container", pack_container_fuzz::one_input},
                                           target{"pack_import", pack_import_fuzz::one_input},
                                           target{"pack_source", pack_source_fuzz::one_input},
                                           target{"question_file", question_file_fuzz::one_input},
                                           target{"recording", recording_fuzz::one_input},
                                           target{"score_entry", score_entry_fuzz::one_input},
                                           target{"score_screen", score_screen_fuzz::one_input},
                                           target{"sprite", sprite_fuzz::one_input},
                                           target{"tune", tune_fuzz::one_input}),
                         [](const ::testing::TestParamInfo<target>& info) { return std::string(info.param.name); });

}  // namespace

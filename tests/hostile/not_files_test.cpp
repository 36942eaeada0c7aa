// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Data files that are not files: a FIFO or a directory in the place of the
// help text, the question file, a sprite or a tune reads as a missing file,
// and nothing waits for a writer that never comes.
#include <sys/stat.h>

#include "hostile/hostile_dir.h"

namespace {

using hostile_not_files = hostile::game_dir_copy;
namespace fs = std::filesystem;

TEST_F(hostile_not_files, a_fifo_or_a_directory_reads_as_a_missing_file) {
    struct {
        const char* name;
        bool fifo;  // else a directory
        bool through_help;
    } cases[] = {
        {"help.txt", true, true},  {"help.txt", false, true}, {"qse", true, false},
        {"hand.bmp", true, false}, {"hand.no1", true, false}, {"looselif.no2", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " as a FIFO" : " as a directory"));
        const fs::path p = dir / c.name;
        fs::remove_all(p);
        if (c.fifo) ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
        else fs::create_directory(p);
        const std::string picture = shot_file("help.png");
        play(c.through_help ? hostile::through_help("150 shot " + picture + "\n") : hostile::play_through());
        expect_clean_end();
        if (c.through_help) {
            shot s;
            ASSERT_TRUE(s.read(picture));
            EXPECT_EQ(s.count(hostile::white, 0, 60, 639, 479), 0);  // no help text
        }
        fs::remove_all(p);
        fs::copy(fs::path(game_dir()) / c.name, p);
    }
}

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/png.h"
#include "support/run.h"

namespace {

// Runs the headless program as a child process through the shell and judges it from outside, by
// exit code, standard output and standard error. Command line options make a graphics step fail or
// limit the clock, and script files written to the temporary directory supply timed keys,
// screenshots and the closing of the window. The banner shared by several tests also tells how far
// a run got: it is there once the program proper has started, and absent when parameters or the
// script were refused.
const std::string banner = "Copyright (c) 2026 the Marvolan developers. Version 1.1\n";

// A single parameter is quoted back, while several are only counted. Comparing the whole output
// also shows that no banner comes before the refusal.
TEST(entry, refuses_parameters_with_three_lines_and_exit_1) {
    run_result one = run(headless_runner() + " x");
    EXPECT_EQ(one.code, 1);
    EXPECT_EQ(one.out,
              "Error calling MARVOLAN\nThis program does not need any parameters.\nYou supplied one parameter: x\n");
    run_result three = run(headless_runner() + " a b c");
    EXPECT_EQ(three.code, 1);
    EXPECT_EQ(three.out,
              "Error calling MARVOLAN\nThis program does not need any parameters.\nYou supplied 3 parameters.\n");
}

TEST(entry, each_failing_graphics_step_prints_its_lines_and_exits_with_its_code) {
    const std::string sorry = "A graphics problem has occured. Sorry - unable to run the program MARVOLAN\n";
    const std::string vga = "This program requires standard VGA graphics.\n";
    // The driver and init steps put the VGA line first, the two font steps do not. Both font steps
    // print the same text, so only the exit codes 1 and 13 tell them apart.
    struct {
        const char* step;
        int code;
        std::string err;
    } cases[] = {
        {"driver", 11, vga + sorry + "'Registerbgidriver' error number : Invalid device driver file\nPress any key to exit. "},
        {"init", 12, vga + sorry + "'Initgraph' Graphics error : Graphics hardware not detected\nPress any key to exit. "},
        {"small", 1, sorry + "'Registerbgifont' Graphics error : Invalid font file\nPress any key to exit. "},
        {"triplex", 13, sorry + "'Registerbgifont' Graphics error : Invalid font file\nPress any key to exit. "},
    };
    for (auto& c : cases) {
        run_result r = run(headless_runner() + " --fail " + c.step);
        EXPECT_EQ(r.code, c.code) << c.step;
        EXPECT_EQ(r.err, c.err) << c.step;
        // The banner has to be all of standard output; the error lines belong to standard error
        // alone.
        EXPECT_EQ(r.out, banner) << c.step;
    }
}

TEST(entry, started_by_full_path_from_elsewhere_it_reads_its_own_directory) {
    // The intro's first face comes from the program's directory; shot before anything moves.
    std::string shot = ::testing::TempDir() + "entry_face.png";
    std::string script = ::testing::TempDir() + "entry_face.script";
    // The unnamed stream is closed at the end of the statement, so the script is complete on disk
    // before the runner opens it.
    std::ofstream(script) << "2 shot " << shot << "\n3 close\n";
    // Starting from / means that a file looked for in the current directory would not be found.
    run_result r = run("cd / && " + headless_runner() + " --script " + script);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, banner);
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(png::read_rgb(shot, rgb, w, h));
    // Some pixel of the face square at (150, 383) is not the black strip.
    bool drawn = false;
    for (int y = 383; y < 433 && !drawn; ++y)
        for (int x = 150; x < 200 && !drawn; ++x) {
            // Three bytes a pixel in rows of 640: the corner (150, 383) starts at byte (383 * 640
            // + 150) * 3 = 735810.
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
            drawn = p[0] || p[1] || p[2];
        }
    EXPECT_TRUE(drawn);
}

TEST(entry, a_closed_window_ends_the_program_with_0) {
    std::string script = ::testing::TempDir() + "entry_close.script";
    std::ofstream(script) << "1 close\n";
    run_result r = run(headless_runner() + " --script " + script);
    EXPECT_EQ(r.code, 0);
}

TEST(runner, a_malformed_script_is_refused_before_the_program_starts) {
    std::string script = ::testing::TempDir() + "entry_bad.script";
    std::ofstream(script) << "1 key Return\n2 key Nowhere\n";
    run_result r = run(headless_runner() + " --script " + script);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");  // no banner: the program never ran
}

// Nothing in this run closes the window, so the limit is what ends it, and the message has to name
// that limit.
TEST(runner, stops_with_124_when_the_clock_passes_max_ticks) {
    run_result r = run(headless_runner() + " --max-ticks 40");
    EXPECT_EQ(r.code, 124);
    EXPECT_NE(r.err.find("40"), std::string::npos);
}

}  // namespace

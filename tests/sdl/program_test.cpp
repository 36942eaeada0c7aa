// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#ifdef MARVOLAN_HAVE_SDL
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/png.h"
#include "sdl/x_server.h"
#include "support/run.h"

namespace {

std::string marvolan() { return game_dir() + "/marvolan"; }

void pause_ms(int ms) { poll(nullptr, 0, ms); }

// The built program, started on an X server with the sound off.
struct program {
    pid_t pid = -1;
    int code = -1;
    std::string err_path = ::testing::TempDir() + "sdl_program_" + std::to_string(getpid()) + ".err";

    // `sound`: the machine's own sound card, if any, else none.
    bool start(const x_server& x, bool sound = false) {
        pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", x.display.c_str(), 1);
            if (sound) unsetenv("SDL_AUDIODRIVER");
            else setenv("SDL_AUDIODRIVER", "dummy", 1);
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("MARVOLAN_MOUSE");
            // Mesa's GL driver, which the program tries first, leaks on its own.
            std::string asan = std::string(getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "") + ":detect_leaks=0";
            setenv("ASAN_OPTIONS", asan.c_str(), 1);
            int in = open("/dev/null", O_RDONLY), out = open("/dev/null", O_WRONLY),
                err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            execl(marvolan().c_str(), "marvolan", static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid > 0;
    }
    bool running() {
        if (pid <= 0) return false;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != pid) return true;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid = -1;
        return false;
    }
    bool ended_within(int ms) {
        for (int waited = 0; running() && waited < ms; waited += 20) pause_ms(20);
        return !running();
    }
    // Processor time used so far, in clock ticks of the kernel.
    long cpu() const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream rest(s.substr(s.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14) utime = std::stol(field);
            if (i == 15) stime = std::stol(field);
        }
        return utime + stime;
    }
    ~program() {
        if (running()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

struct sdl_program : ::testing::Test {
    x_server x;
    void SetUp() override {
        if (!have_x_tools()) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
        ASSERT_TRUE(std::filesystem::exists(marvolan())) << "build the marvolan target first";
        ASSERT_TRUE(x.start());
    }
    // Waits for the program's window; "" when it ended or never showed one.
    std::string window_of(program& p) {
        for (int waited = 0; waited < 20000 && p.running(); waited += 50) {
            std::string id = x.window();
            if (!id.empty()) return id;
            pause_ms(50);
        }
        return "";
    }
};

// Pixels of a 2x window shot that differ from the 640 x 480 frame.
long differences(const rgb_image& shot, const std::vector<std::uint8_t>& frame) {
    if (shot.width != 1280 || shot.height != 960) return -1;
    long n = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x) {
            const std::uint8_t* f = &frame[(static_cast<std::size_t>(y / 2) * 640 + x / 2) * 3];
            const unsigned char* s = shot.at(x, y);
            n += s[0] != f[0] || s[1] != f[1] || s[2] != f[2];
        }
    return n;
}

// Screenshots until the window shows `frame`; the last difference count.
long until_shown(const x_server& x, const std::string& id, const std::vector<std::uint8_t>& frame, int ms) {
    long diff = -2;
    for (int waited = 0; waited < ms; waited += 250) {
        rgb_image shot;
        if (screenshot(x, id, shot) && (diff = differences(shot, frame)) == 0) return 0;
        pause_ms(250);
    }
    return diff;
}

TEST_F(sdl_program, shows_the_frames_the_game_draws_and_ends_with_0_at_escape) {
    // The same moments on the headless back end: the menu, then the menu after Down.
    std::string menu = ::testing::TempDir() + "sdl_menu.png", down = ::testing::TempDir() + "sdl_down.png";
    std::string script = ::testing::TempDir() + "sdl_menu.script";
    std::ofstream(script) << "600 shot " << menu << "\n600 key Down\n640 shot " << down << "\n641 close\n";
    run_result h = run(headless_runner() + " --script " + script);
    ASSERT_EQ(h.code, 0) << h.err;
    std::vector<std::uint8_t> menu_rgb, down_rgb;
    int w = 0, hh = 0;
    ASSERT_TRUE(png::read_rgb(menu, menu_rgb, w, hh));
    ASSERT_TRUE(png::read_rgb(down, down_rgb, w, hh));

    program p;
    ASSERT_TRUE(p.start(x));
    std::string id = window_of(p);
    ASSERT_FALSE(id.empty()) << "no window named Marvolan; the program ended with " << p.code << ": "
                             << slurp(p.err_path);
    EXPECT_EQ(until_shown(x, id, menu_rgb, 40000), 0) << "the window never showed the menu";

    // Waiting at the menu, the program sleeps.
    long cpu0 = p.cpu();
    pause_ms(2000);
    long cpu = p.cpu() - cpu0;
    EXPECT_LT(cpu * 1000 / sysconf(_SC_CLK_TCK), 300) << "of 2000 ms waiting at the menu";

    EXPECT_EQ(run(x.with("xdotool key --window " + id + " Down")).code, 0);
    EXPECT_EQ(until_shown(x, id, down_rgb, 10000), 0) << "the window never showed the hand moved down";

    // The window may be gone before xdotool sends the key release, so its exit code says nothing.
    run(x.with("xdotool key --window " + id + " Escape"));
    ASSERT_TRUE(p.ended_within(10000));
    EXPECT_EQ(p.code, 0) << slurp(p.err_path);
}

TEST_F(sdl_program, ends_with_0_when_its_window_is_closed_and_keeps_standard_error_for_its_own_words) {
    program p;
    ASSERT_TRUE(p.start(x, true));
    std::string id = window_of(p);
    ASSERT_FALSE(id.empty()) << "the program ended with " << p.code << ": " << slurp(p.err_path);
    ASSERT_TRUE(ask_to_close(x, id));
    ASSERT_TRUE(p.ended_within(10000));
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(slurp(p.err_path), "");  // a missing sound card goes unremarked
}

// Taskbars and window switchers show the window's own icon: the laughing face.
TEST_F(sdl_program, the_window_carries_the_face_as_its_icon) {
    if (!on_path("xprop")) GTEST_SKIP() << "xprop is not installed";
    program p;
    ASSERT_TRUE(p.start(x));
    std::string id = window_of(p);
    ASSERT_FALSE(id.empty()) << "the program ended with " << p.code << ": " << slurp(p.err_path);
    // WIDTH, HEIGHT, then a row-major ARGB word a pixel.
    run_result r = run(x.with("xprop -id " + id + " -notype 32c _NET_WM_ICON"));
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<unsigned long> words;
    std::string text = r.out.substr(r.out.find('=') + 1);
    std::replace(text.begin(), text.end(), ',', ' ');
    std::istringstream in(text);
    for (unsigned long w; in >> w;) words.push_back(w);
    ASSERT_GE(words.size(), 2u) << r.out;
    ASSERT_EQ(words[0], 64u);
    ASSERT_EQ(words[1], 64u);
    ASSERT_EQ(words.size(), 2u + 64 * 64);
    auto alpha = [&](int x, int y) { return words[2 + static_cast<std::size_t>(y) * 64 + x] >> 24; };
    EXPECT_EQ(alpha(0, 0), 0u) << "the face's corners are transparent";
    EXPECT_EQ(alpha(32, 32), 255u) << "the face's middle is opaque";
}

TEST_F(sdl_program, ends_with_12_and_says_so_when_the_x_server_dies_under_it_leaving_the_score_table_as_it_was) {
    auto listing = [] {
        std::string all;
        for (auto& e : std::filesystem::directory_iterator(game_dir()))
            all += e.path().filename().string() + "\n";
        return all;
    };
    std::string scores = slurp(game_dir() + "/scores"), files = listing();
    program p;
    ASSERT_TRUE(p.start(x));
    ASSERT_FALSE(window_of(p).empty()) << "the program ended with " << p.code << ": " << slurp(p.err_path);
    kill(x.pid, SIGKILL);
    waitpid(x.pid, nullptr, 0);
    x.pid = -1;
    ASSERT_TRUE(p.ended_within(10000)) << "still running after the X server died";
    EXPECT_EQ(p.code, 12);
    EXPECT_EQ(slurp(p.err_path),
              "marvolan: the display went away (the connection to the X server was lost); the game ends. Scores saved "
              "before now are kept.\n");
    EXPECT_EQ(slurp(game_dir() + "/scores"), scores);
    EXPECT_EQ(listing(), files) << "a file was left behind";
}

TEST(sdl_program_without_display, exits_12_with_the_initgraph_lines_after_its_key_wait_and_then_says_why_and_what_to_do) {
    ASSERT_TRUE(std::filesystem::exists(marvolan())) << "build the marvolan target first";
    // Standard input is at its end, which the key wait takes as its key.
    run_result r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " + marvolan());
    EXPECT_EQ(r.code, 12);
    const std::string lines =
        "This program requires standard VGA graphics.\n"
        "A graphics problem has occured. Sorry - unable to run the program MARVOLAN\n"
        "'Initgraph' Graphics error : Graphics hardware not detected\n"
        "Press any key to exit. ";
    // Then one line of ours, with SDL's reason and what to do.
    ASSERT_EQ(r.err.substr(0, lines.size()), lines);
    std::string ours = r.err.substr(lines.size());
    EXPECT_EQ(ours.find("\nmarvolan: no window could be opened (SDL: x11 not available, DISPLAY is not set"), 0u) << ours;
    EXPECT_NE(ours.find("marvolan-headless"), std::string::npos) << ours;
    EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 2) << ours;
    EXPECT_NE(r.out.find("Version 1.1\n"), std::string::npos) << r.out;  // the banner came first
}

}  // namespace
#endif

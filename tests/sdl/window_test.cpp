// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#ifdef MARVOLAN_HAVE_SDL
#include <SDL.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sdl/sdl_backend.h"
#include <SDL_syswm.h>  // before x_server.h, which undoes the X macros

#include "sdl/x_server.h"

namespace {

// The back end in this process, its window on an X server of the test's own.
struct sdl_window : ::testing::Test {
    // As a fixture member the server outlives the back end that each test declares locally, so the
    // window closes before the destructor ends Xvfb.
    x_server x;
    void SetUp() override {
        if (!have_x_tools()) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
        ASSERT_TRUE(x.start("2048x1536x24"));
        // SDL reads these variables when the back end starts, so they have to be in place before a
        // test builds one. They belong to the whole process and outlast a test, hence the unsetenv
        // calls as well: the test without a mouse, for one, leaves MARVOLAN_MOUSE at 0.
        setenv("DISPLAY", x.display.c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("MARVOLAN_MOUSE");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);  // no GL driver in the way
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }
    // The arguments become part of a shell command, so text with spaces needs quotes of its own. A
    // failing xdotool marks the test as failed but lets it run on.
    void xdo(const std::string& args) { EXPECT_EQ(run(x.with("xdotool " + args)).code, 0) << args; }
    // Lets the window's events arrive: a few ticks, or until `done`.
    template <class F>
    void settle(sdl::backend& b, F done) {
        // `done` is called once before each wait, so it may also add up what arrived since the
        // last call. Running out of the 40 ticks is no failure here; callers have to check the
        // outcome themselves.
        for (int i = 0; i < 40 && !done(); ++i) b.wait_until(b.ticks() + 1);
    }
};

// Colour stripes, a one-pixel checkerboard and a lone pixel in the corner.
void draw_pattern() {
    display::reset_palette();
    display::clear_memory();
    // In the top left 32x32 square (x + y) % 2 * 15 alternates colours 0 and 15, so a shift by one
    // pixel or any smoothing shows. Elsewhere x / 40 runs from 0 at the left edge to 15 at x =
    // 639, which puts all 16 colours on the screen.
    for (int y = 0; y < display::height; ++y)
        for (int x = 0; x < display::width; ++x) display::write(x, y, y < 32 && x < 32 ? (x + y) % 2 * 15 : x / 40);
    // The stripe here has colour 639 / 40 = 15, so a 14 stands out and a lost last row or column
    // is noticed.
    display::write(639, 479, 14);
}

// How many pixels of the shot's frame area differ from the frame at `scale`,
// and how many outside it are not black.
void compare(const rgb_image& shot, int scale, int& wrong, int& bars) {
    // The table holds the palette in force at the time of the call as 0xRRGGBB, the same form
    // rgb_image::colour returns, so the two compare directly.
    std::uint32_t lut[16];
    display::colours_rgb(lut);
    int left = (shot.width - display::width * scale) / 2, top = (shot.height - display::height * scale) / 2;
    wrong = bars = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            // Division rounds toward zero: at scale 2 the pixel just left of the frame gives -1 /
            // 2 = 0, a column that looks valid. That is why `inside` tests x and y against left
            // and top as well, and why memory is indexed only after that test.
            int fx = (x - left) / scale, fy = (y - top) / scale;
            bool inside = x >= left && y >= top && fx < display::width && fy < display::height;
            if (inside) wrong += shot.colour(x, y) != lut[display::memory[fy][fx]];
            else bars += shot.colour(x, y) != 0;
        }
}

// Stripes 40 pixels wide in colours shifted by `turn`.
void draw_stripes(int turn) {
    // With a turn of 1 the first stripe gets colour 1 and the last (15 + 1) % 16 = 0. The palette
    // is left as it is, and fitted_faults looks up whatever is set when it runs.
    for (int y = 0; y < display::height; ++y)
        for (int x = 0; x < display::width; ++x) display::write(x, y, (x / 40 + turn) % 16);
}

// What is wrong with a shot of the stripes fitted to the window: bars that
// are not black, stripes not in their colour in the middle of the frame's
// area. A frame of a few pixels is checked for its average colour.
std::string fitted_faults(const rgb_image& shot, int turn) {
    std::uint32_t lut[16];
    display::colours_rgb(lut);
    // The expected area comes from the back end's own placement function, so what is checked here
    // is that the picture really lies there.
    sdl::placement a = sdl::frame_placement(shot.width, shot.height);
    std::string faults;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if ((x < a.x || x >= a.x + a.w || y < a.y || y >= a.y + a.h) && shot.colour(x, y) != 0) {
                faults += "bar pixel " + std::to_string(x) + "," + std::to_string(y) + " not black; ";
                // One bar pixel is enough for a report; this ends the outer loop too, or a wrong
                // bar would fill the message with thousands of entries.
                y = shot.height;
                break;
            }
    if (a.w >= 64) {
        for (int c = 0; c < 16; ++c) {
            // The middle of stripe c, scaled to the area, keeps clear of the edges where scaling
            // may blend neighbours. With a.w = 1200, stripe 0 is sampled at 20 * 1200 / 640 = 37
            // and stripe 15 at 1162. Multiplying first keeps the integer division from losing the
            // position. The first, middle and last rows are sampled, so a picture cut short at top
            // or bottom shows.
            int x = a.x + (40 * c + 20) * a.w / display::width;
            for (int y : {a.y, a.y + a.h / 2, a.y + a.h - 1})
                if (shot.colour(x, y) != lut[(c + turn) % 16])
                    faults += "stripe " + std::to_string(c) + " at " + std::to_string(x) + "," + std::to_string(y) + "; ";
        }
    } else {
        // Below 64 pixels a stripe is less than 4 wide and has no clean middle. The shift takes
        // red from bits 16 to 23, then green, then blue, and the centre pixel may be off the mean
        // of the 16 colours by 3 for rounding.
        for (int channel = 0; channel < 3; ++channel) {
            double mean = 0;
            for (int c = 0; c < 16; ++c) mean += (lut[(c + turn) % 16] >> (16 - 8 * channel) & 255) / 16.0;
            int got = shot.at(a.x + a.w / 2, a.y + a.h / 2)[channel];
            if (got < mean - 3 || got > mean + 3)
                faults += "channel " + std::to_string(channel) + " is " + std::to_string(got) + " for a mean of " +
                          std::to_string(mean) + "; ";
        }
    }
    // Empty means no fault was found; callers compare with "" so that a failure prints the list.
    return faults;
}

// Both ways of drawing: SDL's software renderer, and (with no renderer named,
// GL being drawn by the CPU here) the window's own surface.
struct sdl_window_drawn : sdl_window, ::testing::WithParamInterface<const char*> {};
INSTANTIATE_TEST_SUITE_P(by, sdl_window_drawn, ::testing::Values("renderer", "surface"));

// Runs once for each way of drawing: first an exact comparison at twice the size, then a palette
// change with the same pixels, then a series of window sizes checked against the fitted placement.
TEST_P(sdl_window_drawn, shows_the_frame_at_twice_its_size_and_fitted_to_any_size_it_is_given) {
    // SetUp has just named the software renderer, so this must come before the back end opens its
    // window.
    if (std::string(GetParam()) == "surface") unsetenv("SDL_RENDER_DRIVER");
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    EXPECT_EQ(b.screen.on_surface, std::string(GetParam()) == "surface");
    draw_pattern();
    // The picture is only in display::memory so far; these ticks give the back end time to bring
    // it to the window before the shot.
    b.wait_until(b.ticks() + 2);
    std::string id = x.window();
    ASSERT_FALSE(id.empty()) << "no window named Marvolan";
    rgb_image shot;
    ASSERT_TRUE(screenshot(x, id, shot));
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 960);
    int wrong = 0, bars = 0;
    compare(shot, 2, wrong, bars);
    // At 1280x960 and scale 2 both margins are 0, so no pixel lies outside the frame and `bars`
    // has nothing to count.
    EXPECT_EQ(wrong, 0);

    // A palette change alone is a change of the frame.
    display::dac[display::registers[3]][0] = 63;
    // The dac entry behind colour 3 was written directly and no pixel changed, so the count is
    // raised by hand to mark the frame as changed. compare fetches the colours anew and so expects
    // the altered one.
    ++display::generation;
    b.wait_until(b.ticks() + 2);
    ASSERT_TRUE(screenshot(x, id, shot));
    compare(shot, 2, wrong, bars);
    EXPECT_EQ(wrong, 0);

    // Each size gets stripes of other colours, so that a stale frame shows.
    const struct {
        // 1280x479 and 639x479 are just too small for a 640x480 frame and 641x481 is just larger.
        // The others are a single pixel, a wide window, a tall one and one near the frame's own
        // 4:3 shape.
        int w, h;
    } sizes[] = {{1280, 479}, {1, 1}, {639, 479}, {641, 481}, {1920, 1080}, {480, 1000}, {1500, 1100}};
    // From the corner even 1920x1080 fits on the 2048x1536 screen; a part hanging over the edge
    // could not be captured.
    xdo("windowmove " + id + " 0 0");
    int turn = 0;
    for (auto& s : sizes) {
        // Drawn before the resize, so the picture made for the new size already has to carry the
        // new colours.
        draw_stripes(++turn);
        sdl::placement want = sdl::frame_placement(s.w, s.h);
        xdo("windowsize " + id + " " + std::to_string(s.w) + " " + std::to_string(s.h));
        // Waits for the new width and for `stale` to clear, since the resize reaches the back end
        // as an event some time after xdotool returns.
        settle(b, [&] { return sdl::frame_area(b.screen).w == want.w && !b.screen.stale; });
        b.wait_until(b.ticks() + 2);
        ASSERT_TRUE(screenshot(x, id, shot));
        ASSERT_EQ(shot.width, s.w);
        ASSERT_EQ(shot.height, s.h);
        EXPECT_EQ(fitted_faults(shot, turn), "") << s.w << "x" << s.h;
    }
}

// Twice the frame is 1280x960: the width would just fit on this screen, but 960 rows do not fit in
// 800. The fixture is not used because its server is larger.
TEST(sdl_small_desktop, opens_the_window_at_the_frame_size_when_twice_would_not_fit) {
    if (!have_x_tools()) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
    // Declared before the back end, so it is destroyed after it and the window still has its
    // server while closing.
    x_server x;
    ASSERT_TRUE(x.start("1280x800x24"));
    setenv("DISPLAY", x.display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    draw_pattern();
    b.wait_until(b.ticks() + 2);
    std::string id = x.window();
    ASSERT_FALSE(id.empty());
    rgb_image shot;
    ASSERT_TRUE(screenshot(x, id, shot));
    EXPECT_EQ(shot.width, 640);
    EXPECT_EQ(shot.height, 480);
    int wrong = 0, bars = 0;
    compare(shot, 1, wrong, bars);
    EXPECT_EQ(wrong, 0);
}

// Full screen on a wide display, with a window manager to ask and without.
struct sdl_full_screen : ::testing::TestWithParam<const char*> {};
INSTANTIATE_TEST_SUITE_P(by, sdl_full_screen, ::testing::Values("no_window_manager", "openbox"));

TEST_P(sdl_full_screen, covers_the_display_with_the_frame_centred_and_gives_the_window_back) {
    if (!have_x_tools()) GTEST_SKIP() << "Xvfb, xdotool or ImageMagick is not installed";
    bool wm = std::string(GetParam()) == "openbox";
    // Skips this variant alone; the one without a window manager still runs.
    if (wm && !on_path("openbox")) GTEST_SKIP() << "openbox is not installed";
    x_server x;
    ASSERT_TRUE(x.start("1600x900x24"));
    setenv("DISPLAY", x.display.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t openbox = -1;
    if (wm) {
        // Openbox runs its --startup command once it has started up and handles new windows; it names the
        // root window's supporting check earlier, and a window mapped between the two is never managed.
        char started[] = "/tmp/marvolan-openbox-XXXXXX";
        int fd = mkstemp(started);
        ASSERT_GE(fd, 0);
        close(fd);
        // mkstemp was needed only for a unique name. The file has to be gone, because its return
        // is the sign that openbox has run the startup command.
        unlink(started);
        std::string startup = std::string("touch ") + started;
        openbox = fork();
        if (openbox == 0) {
            std::freopen("/dev/null", "w", stderr);
            execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(), static_cast<char*>(nullptr));
            // Reached only when openbox could not be run. _exit keeps this copy of the test
            // program from running the parent's exit handlers or going on with the tests.
            _exit(127);
        }
        // poll without descriptors is a plain sleep, so this waits at most 200 * 50 ms = 10
        // seconds.
        for (int i = 0; i < 200 && access(started, F_OK) != 0; ++i) poll(nullptr, 0, 50);
        ASSERT_EQ(access(started, F_OK), 0) << "openbox did not start";
        unlink(started);
    }
    {
        // The inner block destroys the back end, and its window with it, before the window manager
        // is stopped.
        sdl::backend b;
        platform::install(&b);
        ASSERT_TRUE(b.open_window());
        display::reset_palette();
        draw_stripes(3);
        b.wait_until(b.ticks() + 2);
        std::string id = x.window();
        ASSERT_FALSE(id.empty());
        int w0 = 0, h0 = 0;
        SDL_GetWindowSize(b.screen.window, &w0, &h0);
        sdl::toggle_fullscreen(b.screen);
        // A 4:3 frame 900 rows high is 900 * 640 / 480 = 1200 wide, which leaves bars of 200
        // pixels at each side of the 1600.
        for (int i = 0; i < 40 && !(sdl::frame_area(b.screen).w == 1200 && !b.screen.stale); ++i)
            b.wait_until(b.ticks() + 1);
        b.wait_until(b.ticks() + 3);
        EXPECT_TRUE(sdl::full_screen(b.screen));
        rgb_image shot;
        // The root window is shot rather than the game's, so anything of the desktop left
        // uncovered shows as a bar that is not black.
        ASSERT_TRUE(screenshot(x, "root", shot));
        ASSERT_EQ(shot.width, 1600);
        EXPECT_EQ(fitted_faults(shot, 3), "");
        sdl::toggle_fullscreen(b.screen);
        for (int i = 0; i < 40 && sdl::frame_area(b.screen).w == 1200; ++i) b.wait_until(b.ticks() + 1);
        EXPECT_FALSE(sdl::full_screen(b.screen));
        int w1 = 0, h1 = 0;
        SDL_GetWindowSize(b.screen.window, &w1, &h1);
        EXPECT_EQ(w1, w0);
        EXPECT_EQ(h1, h0);
    }
    // The pid is still -1 when no window manager was started, and kill with -1 would signal every
    // process this user may reach.
    if (openbox > 0) {
        kill(openbox, SIGTERM);
        waitpid(openbox, nullptr, 0);
    }
}

TEST_F(sdl_window, keys_text_clicks_and_motion_reach_the_game) {
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    b.wait_until(b.ticks() + 1);
    std::string id = x.window();
    ASSERT_FALSE(id.empty());
    keyboard::clear();
    mouse::reset();

    xdo("key --window " + id + " Down Return Escape BackSpace Tab F1 F12 Home KP_Enter");
    xdo("type --window " + id + " 'Hi 5!'");
    // 14 keys give 18 values: Down, F1, F12 and Home count as one waiting key each, but getch
    // returns 0 first and the key's code on the next call.
    const int want[] = {0, 80, 13, 27, 8, 9, 0, 59, 0, 134, 0, 71, 13, 'H', 'i', ' ', '5', '!'};
    settle(b, [] { return keyboard::waiting() >= 14; });
    ASSERT_EQ(keyboard::waiting(), 14);
    for (int c : want) EXPECT_EQ(keyboard::getch(), c);

    // At 2x, 20 window pixels down are 10 game pixels: 20 mickeys; 30 across are 15.
    xdo("mousemove --window " + id + " 640 480");
    b.wait_until(b.ticks() + 5);
    int dx = 0, dy = 0;
    // Reading the motion also takes it, so the jump to the middle of the window is dropped and the
    // sums below start from zero.
    mouse::motion(dx, dy);
    xdo("mousemove_relative 0 20");
    xdo("mousemove_relative 30 0");
    // One window pixel is half a game pixel, so the two single steps give one mickey only if the
    // remainder is carried: 15 - 1 = 14. The "--" keeps xdotool from taking -1 for an option.
    xdo("mousemove_relative -- -1 0");
    xdo("mousemove_relative -- -1 0");
    int sx = 0, sy = 0;
    // The moves may arrive over several ticks, and each call returns only what is new, so the
    // parts are added up.
    settle(b, [&] {
        mouse::motion(dx, dy);
        sx += dx;
        sy += dy;
        return sx == 14 && sy == 20;
    });
    EXPECT_EQ(sx, 14);
    EXPECT_EQ(sy, 20);

    // X numbers the buttons left 1, middle 2, right 3, while the game asks for left 0, right 1,
    // middle 2. The second right click makes a swap of right and middle show.
    xdo("click 1");
    xdo("click 3");
    xdo("click 3");
    xdo("click 2");
    int left = 0, right = 0, middle = 0;
    settle(b, [&] {
        left += mouse::presses(0);
        right += mouse::presses(1);
        middle += mouse::presses(2);
        return left == 1 && right == 2 && middle == 1;
    });
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 2);
    EXPECT_EQ(middle, 1);

    // F11 and Alt+Enter switch full screen and never reach the game.
    auto full = [&] { return sdl::full_screen(b.screen); };
    xdo("key --window " + id + " F11");
    settle(b, full);
    EXPECT_TRUE(full());
    xdo("key --window " + id + " alt+Return");
    settle(b, [&] { return !full(); });
    EXPECT_FALSE(full());
    // Alt+Enter in particular must not leave a 13 behind.
    EXPECT_EQ(keyboard::waiting(), 0);
}

TEST_F(sdl_window, without_a_mouse_clicks_and_motion_are_not_counted) {
    // Set after SetUp has cleared it and before the back end is built.
    setenv("MARVOLAN_MOUSE", "0", 1);
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    b.wait_until(b.ticks() + 1);
    std::string id = x.window();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(mouse::reset(), 0);
    xdo("mousemove --window " + id + " 100 100");
    xdo("mousemove_relative 40 40");
    xdo("click 1");
    // The key is sent last as a marker: once it has arrived, the motion and the click sent before
    // it have had their turn, so zeros below mean they were ignored and not merely late.
    xdo("key --window " + id + " Return");
    settle(b, [] { return keyboard::waiting() > 0; });
    int dx = 0, dy = 0;
    mouse::motion(dx, dy);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(mouse::presses(0), 0);
}

TEST_F(sdl_window, closing_the_window_ends_the_program_with_0) {
    // The block runs in a child process, as it is expected to exit. Codes 3 and 4 tell that the
    // window or the close request failed, and 5 that the program was still running 100 ticks
    // later. std::exit does not destroy the fixture, so the child leaves the parent's server
    // alone.
    EXPECT_EXIT(
        {
            sdl::backend b;
            platform::install(&b);
            if (!b.open_window()) std::exit(3);
            b.wait_until(b.ticks() + 1);
            std::string id = x.window();
            if (id.empty() || !ask_to_close(x, id)) std::exit(4);
            b.wait_until(b.ticks() + 100);
            std::exit(5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(sdl_window, a_connection_to_the_display_cut_under_it_ends_the_program_with_12_and_a_line_saying_so) {
    // RTLD_NOLOAD yields a handle only if SDL has already loaded Xlib, so the descriptor is asked
    // of the copy that owns the connection. The pixel written after the cut gives the back end
    // something to draw over the dead socket. Codes 3 to 5 mark a failed preparation and 6 a
    // program that did not notice.
    EXPECT_EXIT(
        {
            sdl::backend b;
            platform::install(&b);
            if (!b.open_window()) std::exit(3);
            SDL_SysWMinfo info;
            SDL_VERSION(&info.version);
            if (!SDL_GetWindowWMInfo(b.screen.window, &info) || info.subsystem != SDL_SYSWM_X11) std::exit(4);
            // What the server's end does when it dies: the socket closes.
            void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
            auto fd_of = xlib ? reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XConnectionNumber")) : nullptr;
            if (!fd_of) std::exit(5);
            shutdown(fd_of(info.info.x11.display), SHUT_RDWR);
            display::write(1, 1, 9);
            b.wait_until(b.ticks() + 5);
            std::exit(6);
        },
        ::testing::ExitedWithCode(12), "^marvolan: the display went away \\(.*\\); the game ends\\. Scores saved before now are kept\\.\n$");
}

}  // namespace
#endif

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#ifdef MARVOLAN_HAVE_SDL
#include "platform/sdl/gamepad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/keyboard.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// Checks how gamepad input becomes typed keys, first on pure helpers and then through a live
// backend. The repeat logic is driven with invented times and the stick logic with a table of
// positions, so neither needs a device. The last test attaches a virtual pad, changes its buttons
// and axis, lets wait_until carry each change into the keyboard queue, and reads the queue back.
// Window, pad and queue persist through that test, so its steps depend on their order.
TEST(gamepad_repeat, a_held_arrow_repeats_after_the_delay_at_the_key_rate_and_a_late_wake_does_not_flood) {
    sdl::held_direction h;
    EXPECT_TRUE(sdl::hold(h, SDLK_DOWN, 1000));
    EXPECT_FALSE(sdl::hold(h, SDLK_DOWN, 2000));  // still the same press
    // The second hold must not restart the delay, so the first repeat is still counted from 1000,
    // not from 2000.
    EXPECT_EQ(sdl::repeats_due(h, 1000 + sdl::repeat_delay_us - 1), 0);
    EXPECT_EQ(sdl::repeats_due(h, 1000 + sdl::repeat_delay_us), 1);
    EXPECT_EQ(sdl::repeats_due(h, 1000 + sdl::repeat_delay_us + sdl::repeat_every_us - 1), 0);
    EXPECT_EQ(sdl::repeats_due(h, 1000 + sdl::repeat_delay_us + sdl::repeat_every_us), 1);
    // The last repeat was taken one period after the delay, so 99 more have passed; the answer is
    // cut to 3.
    EXPECT_EQ(sdl::repeats_due(h, 1000 + sdl::repeat_delay_us + 100 * sdl::repeat_every_us), 3);
    EXPECT_TRUE(sdl::hold(h, SDLK_UP, 5000000));  // another arrow starts its own delay
    EXPECT_EQ(sdl::repeats_due(h, 5000000 + sdl::repeat_delay_us / 2), 0);
    EXPECT_FALSE(sdl::hold(h, 0, 6000000));
    EXPECT_EQ(sdl::repeats_due(h, 9000000), 0);
}

TEST(gamepad_stick, a_dead_zone_about_the_centre_and_no_chatter_at_its_edge) {
    struct {
        int value, held, want;
    } cases[] = {
        {0, 0, 0},           {15999, 0, 0},        {16000, 0, 2},      {-16000, 0, 1},     {32767, 0, 2},
        {-32768, 0, 1},      {14000, 2, 2},        {14000, 0, 0},      {12000, 2, 0},      {-13000, 1, 1},
        {-13000, 2, 0},      {20000, 1, 2},
    };
    // Here 1 stands for the negative arrow and 2 for the positive. A centred stick needs 16000 to
    // start an arrow, but a held one survives at 14000 and ends by 12000; 20000 while 1 is held
    // switches straight to 2.
    for (auto& c : cases) EXPECT_EQ(sdl::stick_arrow(c.value, c.held, 1, 2), c.want) << c.value << " held " << c.held;
}

// A window nobody sees and a gamepad that is not there: SDL's virtual joystick.
struct sdl_gamepad : ::testing::Test {
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);  // the offscreen window never has focus
    }
};

int attach_pad() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "test pad";
    return SDL_JoystickAttachVirtualEx(&d);
}

// Empties the keyboard queue without blocking, as it asks waiting() before each new key. A Down
// arrow comes out as two entries, 0 and 80.
std::vector<int> typed() {
    std::vector<int> keys;
    while (keyboard::waiting() > 0) {
        keys.push_back(keyboard::getch());
        if (keys.back() == 0) keys.push_back(keyboard::getch());  // an extended key's scan code
    }
    return keys;
}

TEST_F(sdl_gamepad, buttons_and_the_stick_type_keys_and_a_pad_plugged_in_later_or_out_is_followed) {
    sdl::backend b;
    platform::install(&b);
    ASSERT_TRUE(b.open_window());
    keyboard::clear();
    int index = attach_pad();
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    ASSERT_NE(joy, nullptr);
    for (int i = 0; i < 10 && b.pads.empty(); ++i) b.wait_until(b.ticks() + 1);
    ASSERT_EQ(b.pads.size(), 1u) << "the pad plugged in was not opened";

    // SDL samples a virtual pad's state when it updates, so each change needs its own wait;
    // without the first, the release would overwrite the press unseen.
    auto press = [&](int button) {
        SDL_JoystickSetVirtualButton(joy, button, 1);
        b.wait_until(b.ticks() + 1);
        SDL_JoystickSetVirtualButton(joy, button, 0);
        b.wait_until(b.ticks() + 1);
    };
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_START);
    press(SDL_CONTROLLER_BUTTON_B);
    press(SDL_CONTROLLER_BUTTON_X);  // nothing
    EXPECT_EQ(typed(), (std::vector<int>{0, 80, 0, 72, 13, 13, 27}));

    // The stick: a nudge inside the dead zone is nothing; past it, one arrow.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 9000);
    b.wait_until(b.ticks() + 1);
    EXPECT_EQ(keyboard::waiting(), 0);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 30000);
    b.wait_until(b.ticks() + 1);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 0);
    b.wait_until(b.ticks() + 1);
    // The stick is not centred again after this, so the Up arrow is still held when the pad is
    // detached.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    b.wait_until(b.ticks() + 1);
    EXPECT_EQ(typed(), (std::vector<int>{0, 80, 0, 72}));

    // Unplugged while held: the arrow is let go and repeats no more.
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    // The removal arrives as an event, so the backend gets up to ten ticks to notice it.
    for (int i = 0; i < 10 && !b.pads.empty(); ++i) b.wait_until(b.ticks() + 1);
    EXPECT_TRUE(b.pads.empty());
    EXPECT_EQ(b.pad_held.key, 0);
    keyboard::clear();
}

}  // namespace
#endif

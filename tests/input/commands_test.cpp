// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "input/commands.h"
#include "platform/headless/headless.h"
#include "platform/keyboard.h"

namespace {

class commands_test : public ::testing::Test {
protected:
    headless::backend hb;

    void SetUp() override {
        platform::install(&hb);
        // One still poll leaves no pause owed from an earlier motion.
        hb.set_mouse(true);
        flush_commands();
        get_command();
    }
    void with_mouse(bool present) {
        hb.set_mouse(present);
        flush_commands();
        EXPECT_EQ(mouse_present, present ? 1 : 0);
        next_tick();
    }
    // Two empty keyboard polls in one tick let the back end sleep a tick; a
    // poll measured from a fresh tick shows only the waits the program makes.
    void next_tick() { hb.wait_until(hb.ticks() + 1); }
    void click(int button) {
        headless::event e{};
        e.kind = headless::event::click;
        e.tick = hb.ticks();
        e.button = button;
        hb.schedule(e);
    }
    // Motion during the measuring window of the next poll.
    void move_during_next_poll(int dx, int dy, std::int64_t after = 1) {
        headless::event e{};
        e.kind = headless::event::move;
        e.tick = hb.ticks() + after;
        e.dx = dx;
        e.dy = dy;
        hb.schedule(e);
    }
};

}  // namespace

TEST_F(commands_test, each_key_gives_its_command_and_printable_keys_their_character) {
    struct {
        const char* key;
        command result;
        char character;
    } cases[] = {
        {"Down", Up, 0},      {"Up", Down, 0},         {"Left", Left, 0},    {"Right", Right, 0},
        {"Escape", Exit, 0},  {"Return", Enter, 0},    {"a", None, 'a'},     {"Z", None, 'Z'},
        {" ", None, ' '},     {"~", None, '~'},        {"Tab", None, 0},     {"Backspace", None, 0},
        {"F1", None, 0},      {"F12", None, 0},        {"Home", None, 0},    {"End", None, 0},
    };
    for (bool mouse : {false, true}) {
        with_mouse(mouse);
        for (auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.key << (mouse ? " with a mouse" : ""));
            hb.key(hb.ticks(), c.key);
            char ch = 'x';
            EXPECT_EQ(get_command(&ch), c.result);
            EXPECT_EQ(ch, c.character);
            EXPECT_EQ(get_command(nullptr), None);  // both bytes of an extended key were taken
            EXPECT_EQ(keyboard::waiting(), 0);
        }
    }
}

TEST_F(commands_test, without_a_key_or_a_mouse_a_poll_returns_none_at_once) {
    with_mouse(false);
    std::int64_t start = hb.ticks();
    char ch = 'x';
    EXPECT_EQ(get_command(&ch), None);
    EXPECT_EQ(ch, 0);
    EXPECT_EQ(hb.ticks(), start);
    click(0);  // not read: no mouse was found
    EXPECT_EQ(get_command(), None);
}

TEST_F(commands_test, buttons_and_motion_map_with_later_rows_winning) {
    struct {
        int left, right, dx, dy;
        command result;
    } cases[] = {
        {0, 0, 0, 0, None},     {1, 0, 0, 0, Enter},    {3, 0, 0, 0, Enter},   {0, 1, 0, 0, Exit},
        {1, 1, 0, 0, Exit},     {0, 0, 0, -5, Down},    {0, 0, 0, 5, Up},      {0, 0, 0, -4, None},
        {0, 0, 0, 4, None},     {0, 0, -5, 0, Left},    {0, 0, 5, 0, Right},   {0, 0, 4, -4, None},
        {0, 0, 5, 5, Right},    {0, 0, -5, -9, Left},   {1, 1, 0, 6, Up},      {1, 0, -30, 0, Left},
        {0, 1, 4, 0, Exit},
    };
    with_mouse(true);
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.right << " " << c.dx << " " << c.dy);
        for (int i = 0; i < c.left; ++i) click(0);
        for (int i = 0; i < c.right; ++i) click(1);
        if (c.dx || c.dy) move_during_next_poll(c.dx, c.dy);
        EXPECT_EQ(get_command(), c.result);
        get_command();  // pays the pause after motion and clears it
        EXPECT_EQ(get_command(), None);  // presses were counted once
    }
}

TEST_F(commands_test, keys_that_return_at_once_leave_the_mouse_for_the_next_poll) {
    struct {
        const char* key;
        command result;
        int button;
        command then;
    } cases[] = {{"Return", Enter, 1, Exit}, {"Escape", Exit, 0, Enter}, {"Down", Up, 1, Exit}};
    with_mouse(true);
    for (auto& c : cases) {
        SCOPED_TRACE(c.key);
        hb.key(hb.ticks(), c.key);
        click(c.button);
        std::int64_t start = hb.ticks();
        EXPECT_EQ(get_command(), c.result);
        EXPECT_EQ(hb.ticks(), start);  // no measuring window either
        EXPECT_EQ(get_command(), c.then);
    }
    // A printable key is stored and the same poll reads the mouse.
    hb.key(hb.ticks(), "q");
    click(1);
    char ch = 0;
    EXPECT_EQ(get_command(&ch), Exit);
    EXPECT_EQ(ch, 'q');
}

TEST_F(commands_test, only_motion_inside_the_window_counts_and_motion_brings_a_pause) {
    with_mouse(true);
    // A still poll takes the 25 ms window: one tick from a tick boundary.
    std::int64_t t = hb.ticks();
    EXPECT_EQ(get_command(), None);
    EXPECT_EQ(hb.ticks(), t + 1);

    // Motion before the poll is thrown away.
    move_during_next_poll(0, 20, 0);
    EXPECT_EQ(get_command(), None);

    move_during_next_poll(0, 20);
    t = hb.ticks();
    EXPECT_EQ(get_command(), Up);
    EXPECT_EQ(hb.ticks(), t + 1);

    // The next poll first pauses 170 ms (4 ticks); motion then is lost too.
    move_during_next_poll(0, 20, 2);
    move_during_next_poll(0, -20, 5);
    t = hb.ticks();
    EXPECT_EQ(get_command(), Down);
    EXPECT_EQ(hb.ticks(), t + 5);

    // Still again: one more pause, then polls are short once more.
    t = hb.ticks();
    EXPECT_EQ(get_command(), None);
    EXPECT_EQ(hb.ticks(), t + 5);
    t = hb.ticks();
    EXPECT_EQ(get_command(), None);
    EXPECT_EQ(hb.ticks(), t + 1);
}

TEST_F(commands_test, flush_drops_keys_and_presses_but_not_the_pause_after_motion) {
    with_mouse(true);
    hb.text(hb.ticks(), "abc");
    hb.key(hb.ticks(), "Return");
    hb.key(hb.ticks(), "Down");
    click(0);
    move_during_next_poll(7, 0);
    EXPECT_EQ(get_command(), Right);  // 'a' is read, the motion reported

    flush_commands();
    EXPECT_EQ(keyboard::waiting(), 0);
    next_tick();
    std::int64_t t = hb.ticks();
    EXPECT_EQ(get_command(), None);
    EXPECT_EQ(hb.ticks(), t + 5);  // the pause is still owed

    with_mouse(false);
    EXPECT_EQ(mouse_present, 0);
    with_mouse(true);
    EXPECT_EQ(mouse_present, 1);
}

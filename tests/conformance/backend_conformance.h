// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The back-end contract of platform/backend.h, written once and run against
// every back end. A back end's test file defines a harness and instantiates
// the suite with it:
//
//   struct harness {
//       static constexpr int slack = 0;    // ticks a real clock may oversleep
//       platform::backend& b;              // installed, window open, with a mouse
//       void key_arrives(const char* name);  // a key of the table, arriving now
//       void text_arrives(const char* s);    // printable characters arriving now
//       void click_arrives(int button);      // 0 left, 1 right
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(name, backend_conformance, harness);
//
// "Arriving now" is the back end's own way in: a window event for a window,
// an event of the current or next tick for a script.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"

template <class H>
struct backend_conformance : ::testing::Test {
    H h;
    platform::backend& b = h.b;
};
TYPED_TEST_SUITE_P(backend_conformance);

TYPED_TEST_P(backend_conformance, the_clock_starts_at_zero_and_waits_end_at_their_tick) {
    platform::backend& b = this->b;
    std::int64_t t0 = b.ticks();
    EXPECT_GE(t0, 0);
    EXPECT_LT(t0, 18) << "more than a second gone at start";
    for (std::int64_t t = t0 + 1; t <= t0 + 3; ++t) {
        b.wait_until(t);
        EXPECT_GE(b.ticks(), t);
        EXPECT_LE(b.ticks(), t + TypeParam::slack) << "overslept";
    }
    // A tick already reached returns at once; the clock never goes back.
    std::int64_t now = b.ticks();
    b.wait_until(now - 2);
    EXPECT_GE(b.ticks(), now);
    EXPECT_LE(b.ticks(), now + TypeParam::slack);
}

TYPED_TEST_P(backend_conformance, idle_returns_at_the_next_tick_when_nothing_comes) {
    platform::backend& b = this->b;
    keyboard::clear();
    b.wait_until(b.ticks() + 1);
    for (int i = 0; i < 3; ++i) {
        std::int64_t t = b.ticks();
        b.idle();
        EXPECT_GE(b.ticks(), t + 1);
        EXPECT_LE(b.ticks(), t + 1 + TypeParam::slack);
    }
    EXPECT_EQ(keyboard::waiting(), 0);
}

TYPED_TEST_P(backend_conformance, keys_reach_the_bios_buffer_within_a_tick) {
    platform::backend& b = this->b;
    keyboard::clear();
    b.wait_until(b.ticks() + 1);
    std::int64_t t = b.ticks();
    this->h.key_arrives("Down");
    this->h.key_arrives("Return");
    this->h.text_arrives("q~");
    b.idle();
    b.pump();
    EXPECT_LE(b.ticks(), t + 1 + TypeParam::slack);
    ASSERT_EQ(keyboard::waiting(), 4);
    const int want[] = {0, 80, 13, 'q', '~'};  // an extended key is 0, then its scan code
    for (int w : want) EXPECT_EQ(keyboard::getch(), w);
    EXPECT_FALSE(keyboard::kbhit());
}

TYPED_TEST_P(backend_conformance, mouse_buttons_reach_the_driver_counters_within_a_tick) {
    platform::backend& b = this->b;
    ASSERT_TRUE(b.mouse_attached());
    ASSERT_EQ(mouse::reset(), -1);
    b.wait_until(b.ticks() + 1);
    std::int64_t t = b.ticks();
    this->h.click_arrives(1);
    this->h.click_arrives(0);
    this->h.click_arrives(1);
    b.idle();
    b.pump();
    EXPECT_LE(b.ticks(), t + 1 + TypeParam::slack);
    EXPECT_EQ(mouse::presses(1), 2);
    EXPECT_EQ(mouse::presses(0), 1);
    EXPECT_EQ(mouse::presses(1), 0) << "reading clears";
}

TYPED_TEST_P(backend_conformance, the_program_has_a_directory_and_ends_once) {
    platform::backend& b = this->b;
    std::filesystem::path p = b.program_path("marvolan");
    EXPECT_TRUE(p.is_absolute()) << p;
    EXPECT_TRUE(std::filesystem::is_directory(p.parent_path())) << p;
    std::int64_t day = b.time_of_day();
    EXPECT_GT(day, 0);
    b.speaker(440);
    b.speaker(440);
    b.speaker(0);
    b.wait_until(b.ticks() + 2);
    EXPECT_GE(b.time_of_day(), day);
    b.close_window();
    b.finish(0);
    b.finish(0);
}

REGISTER_TYPED_TEST_SUITE_P(backend_conformance, the_clock_starts_at_zero_and_waits_end_at_their_tick,
                            idle_returns_at_the_next_tick_when_nothing_comes, keys_reach_the_bios_buffer_within_a_tick,
                            mouse_buttons_reach_the_driver_counters_within_a_tick,
                            the_program_has_a_directory_and_ends_once);

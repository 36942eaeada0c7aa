// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/runtime.h"

namespace {

// Events come back sorted by tick, and lines with the same tick keep their order in the file. The
// tick 2 line is written second but becomes ev[0], and Down stays before Return at tick 5.
TEST(script, reads_every_event_kind_in_tick_order_keeping_file_order_within_a_tick) {
    std::vector<headless::event> ev;
    std::string error;
    // A # after a key name starts a comment, but text takes the rest of its line, # included, and
    // "key #" means the # key itself. The comment line and the blank line give no event, so eleven
    // lines make nine events.
    ASSERT_TRUE(headless::parse_script("# a comment\n"
                                       "5 key Down\n"
                                       "2 text hello # world\n"
                                       "5 key Return  # go\n"
                                       "\n"
                                       "7 click right\n"
                                       "8 move -3 12\n"
                                       "9 shot out.png\n"
                                       "10 key F10\n"
                                       "10 key #\n"
                                       "11 close\n",
                                       ev, error))
        << error;
    ASSERT_EQ(ev.size(), 9u);
    EXPECT_EQ(ev[0].kind, headless::event::text);
    EXPECT_EQ(ev[0].str, "hello # world");
    EXPECT_EQ(ev[1].scan, keyboard::scan::down);
    EXPECT_EQ(ev[2].ascii, 13);
    EXPECT_EQ(ev[3].button, 1);
    EXPECT_EQ(ev[4].dx, -3);
    EXPECT_EQ(ev[4].dy, 12);
    EXPECT_EQ(ev[5].str, "out.png");
    EXPECT_EQ(ev[6].scan, 68);
    EXPECT_EQ(ev[7].ascii, '#');
    EXPECT_EQ(ev[8].kind, headless::event::close);
}

TEST(script, refuses_a_malformed_line_with_its_number) {
    const char* bad[] = {"1 key Return\nx key Up\n", "1 key Return\n2 key Sideways\n", "1 key Return\n2 jump\n",
                         "1 key Return\n2 move 3\n", "1 key Return\n2 click middle\n", "1 key Return\n2 shot\n",
                         "1 key Return\n2\n",        "1 key Return\n-2 key Up\n",     "1 key Return\n2 move 1 y\n"};
    for (const char* s : bad) {
        std::vector<headless::event> ev;
        std::string error;
        EXPECT_FALSE(headless::parse_script(s, ev, error)) << s;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

TEST(headless_input, keys_arrive_at_their_tick_and_the_buffer_holds_fifteen) {
    headless::backend hb;
    platform::install(&hb);
    // The keyboard functions take no back end, so keys left waiting by an earlier test would count
    // towards the fifteen.
    keyboard::clear();
    hb.text(4, "abcdefghijklmnopq");  // 17 keys, two lost
    // Up is scheduled after the letters for the same tick, so it finds the buffer full and is lost
    // too. Otherwise its 0 and scan code would show up in `got`.
    hb.key(4, "Up");
    // One tick early, nothing may have arrived yet.
    hb.wait_until(3);
    EXPECT_EQ(keyboard::waiting(), 0);
    hb.wait_until(4);
    EXPECT_EQ(keyboard::waiting(), 15);
    std::string got;
    while (keyboard::kbhit()) got += static_cast<char>(keyboard::getch());
    EXPECT_EQ(got, "abcdefghijklmno");
}

TEST(headless_input, an_arrow_reads_as_zero_then_its_scan_code) {
    headless::backend hb;
    platform::install(&hb);
    // A key due at tick 0 can be read at once, with no wait_until before it.
    hb.key(0, "Left");
    ASSERT_TRUE(keyboard::kbhit());
    EXPECT_EQ(keyboard::getch(), 0);
    // The scan code still counts as a waiting key after the 0 has been read, so a caller that
    // tests kbhit between the two reads does not lose it.
    EXPECT_TRUE(keyboard::kbhit());
    EXPECT_EQ(keyboard::getch(), 75);
}

TEST(headless_input, mouse_counters_clear_when_read_and_exist_only_with_a_mouse) {
    headless::options o;
    o.mouse = true;
    headless::backend hb(o);
    platform::install(&hb);
    EXPECT_EQ(mouse::reset(), -1);
    // The braces zero the fields, so the button is 0, the one that presses(0) reads below.
    headless::event click{};
    click.kind = headless::event::click;
    click.tick = 2;
    hb.schedule(click);
    // The same event scheduled twice counts as two presses; equal events are not merged.
    hb.schedule(click);
    headless::event mv{};
    mv.kind = headless::event::move;
    mv.tick = 2;
    mv.dx = 5;
    mv.dy = -7;
    hb.schedule(mv);
    hb.wait_until(2);
    EXPECT_EQ(mouse::presses(0), 2);
    EXPECT_EQ(mouse::presses(0), 0);
    int dx = 0, dy = 0;
    mouse::motion(dx, dy);
    EXPECT_EQ(dx, 5);
    EXPECT_EQ(dy, -7);
    mouse::motion(dx, dy);
    EXPECT_EQ(dx, 0);

    // Default options have no mouse, so reset answers 0 here where it gave -1 above.
    headless::backend none;
    platform::install(&none);
    EXPECT_EQ(mouse::reset(), 0);
}

TEST(headless_clock, passing_max_ticks_stops_with_124) {
    headless::options o;
    o.max_ticks = 50;
    headless::backend hb(o);
    platform::install(&hb);
    // The limit itself may be reached; only going beyond it ends the program.
    hb.wait_until(50);
    EXPECT_EQ(rt::clock(), 50);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program, and
    // matches the message against the child's standard error.
    EXPECT_EXIT(hb.wait_until(51), ::testing::ExitedWithCode(124), "passed 50 ticks");
}

}  // namespace

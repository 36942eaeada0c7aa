// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The one seam between the program and the machine it runs on. The game never
// sees a back end: it calls the services in this folder, and they call this.
//
// The contract every back end keeps (tests/conformance/ checks it against
// each one; a new back end adds its harness there):
//
// Clock. ticks() counts the PC's timer ticks, 1193182 / 65536 a second
//   (platform/tick_clock.h), from 0 when the back end starts; it never goes
//   back. A virtual clock (headless) moves only inside wait_until and idle.
// wait_until(t) returns at the first moment ticks() >= t; a t already passed
//   returns at once. idle() returns at the next tick boundary, or earlier when
//   input arrives. Neither ever spins: the process sleeps (or, virtual, jumps)
//   between events. Both keep the window alive and present the frame.
// Input. Keys go into the BIOS keyboard buffer (platform/keyboard.h) as
//   keyboard::push(ascii, scan): ascii 0 and a scan code for an extended key,
//   the codes of the one key table (platform/key_names.h); printable
//   characters as their ASCII code with scan 0. Mouse buttons go to
//   mouse::press(0 left, 1 right, 2 middle), motion to mouse::move in mickeys
//   by the one mickey rule (platform/mickeys.h). Input reaches them only
//   inside pump(), wait_until() and idle(), never from another thread.
// Frame. A frame is display::memory (640 x 480 colour indices) through the
//   palette (display::colours_rgb). A window back end shows it when it waits
//   or idles and display::generation has changed since it last showed one,
//   and only then; the game never asks for a present.
// Waiting for input alone. waits_for_input() says that, until the next input
//   pump() hands over, nothing the program shows or sounds changes by the
//   clock. A back end may then sleep through ticks until input comes, as long
//   as the program still reads every tick it would have read, each at its
//   moment (its clock catches up after the sleep, tick by tick), and takes
//   each input in the tick it arrived in.
// Speaker. speaker(hz) sounds a square wave of hz from the current tick on,
//   0 is silence; a repeated frequency is no change.
// Program's directory. program_path(argv0) is the full path of the program;
//   its directory holds every data file and is made current at start-up.
// End. finish(code) is called once the program is done, with its exit code,
//   and again by an exit handler; the second call does nothing. After it the
//   back end writes what it owes (logs, the last frame, stored scores).
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The steps of graphics start-up that a back end may refuse.
enum class start_step { driver, init, small_font, triplex_font };

struct backend {
    virtual ~backend() = default;

    // Graphics mode. open_window() gives false when no display can be had.
    virtual bool step_fails(start_step) { return false; }
    virtual bool open_window() = 0;
    virtual void close_window() = 0;

    // Clock ticks since program start, 18.2065 a second.
    virtual std::int64_t ticks() = 0;
    // Returns at the first moment the tick count reaches `tick`; the back end
    // keeps its window and input alive meanwhile, and never spins.
    virtual void wait_until(std::int64_t tick) = 0;
    // Lets input that has arrived reach the keyboard buffer and mouse counters.
    virtual void pump() = 0;
    // The game polled twice in one tick and found nothing: sleep until the next
    // tick boundary or the next input event, whichever is first.
    virtual void idle() = 0;
    // Until the next input, the program only waits for it (see above).
    virtual void waits_for_input() {}

    virtual void speaker(int hz) = 0;  // 0 is silence
    virtual std::int64_t time_of_day() = 0;  // seconds
    virtual bool mouse_attached() = 0;
    // Full path of the program, from which its directory is taken.
    virtual std::string program_path(const char* argv0) = 0;
    // Last words before the process ends with `code` (logs, final screenshot).
    virtual void finish(int /*code*/) {}
};

backend& current();
void install(backend* b);

}  // namespace platform

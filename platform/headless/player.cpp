// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/headless/player.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/os.h"

namespace headless {

namespace {
// A real clock moves on within a few dozen calls; one standing still for
// far longer than any game polls in a tick is a recording made up.
constexpr std::int64_t max_calls_in_a_tick = 200000;
}

player::player(options o, recording::tape t) : backend(std::move(o)), tape(std::move(t)) {
    game_events::watch(this);
}

player::~player() {
    game_events::unwatch(this);
}

// Counted calls come through here: ticks() passes false, while wait_until(), pump() and idle()
// pass true. The end is tested before the steps, so a step recorded at tape.end or later is not
// applied.
void player::enter(bool input) {
    ++calls;
    if (calls >= tape.end) stop(-1);
    if (calls - still_since > max_calls_in_a_tick) refuse("the recording's clock stands still");
    while (next_step < tape.steps.size() && tape.steps[next_step].call <= calls) {
        const recording::step& e = tape.steps[next_step];
        // The loop takes all steps due at this call in one go, so one with a smaller number is out
        // of order. A 't' step must fall on ticks() and the other codes on an input call: a 'k' at
        // call 12 is refused when call 12 is ticks().
        if (e.call < calls || (e.code == 't') == input)
            refuse("the recording's events do not fall on the game's calls (call " + std::to_string(e.call) + ")");
        ++next_step;
        switch (e.code) {
        case 't':
            clock += e.a;
            still_since = calls;
            break;
        case 'k': keyboard::push(static_cast<unsigned char>(e.a), static_cast<unsigned char>(e.b)); break;
        case 'p': mouse::press(e.a); break;
        case 'm': mouse::move(e.a, e.b); break;
        }
    }
    if (clock > settings().max_ticks) {
        std::fprintf(stderr, "marvolan-headless: stopped: the clock passed %lld ticks\n",
                     static_cast<long long>(settings().max_ticks));
        stopping = true;  // no verdict: the replay was cut short
        std::exit(124);
    }
    set_now(clock);
    if (until >= 0 && clock >= until) {
        // Watching, not judging: the frame of this tick, then the end.
        stopping = true;
        backend::finish(0);
        std::exit(0);
    }
}

std::int64_t player::ticks() {
    enter(false);
    // enter() has applied this call's clock steps by now. A wait until 50 followed by one until 40
    // leaves waited_for at 50, so a reading of 45 here refuses the recording.
    if (clock < waited_for) refuse("the recording's clock stops before a wait of the game ends");
    waited_for = 0;
    return clock;
}

void player::wait_until(std::int64_t tick) {
    enter(true);
    if (tick > waited_for) waited_for = tick;
}

void player::pump() { enter(true); }

void player::idle() { enter(true); }

std::int64_t player::time_of_day() {
    if (next_day >= tape.days.size()) refuse("the game reads the time of day more often than recorded");
    return tape.days[next_day++];
}

// An entry holds the number of the first read it answers and the answer itself. With entries (0,
// 1) and (3, 0), reads 0 to 2 give true and read 3 onward gives false.
bool player::mouse_attached() {
    std::int64_t read = mouse_reads++;
    while (next_mouse + 1 < tape.mouse.size() && tape.mouse[next_mouse + 1].first <= read) ++next_mouse;
    if (tape.mouse.empty() || tape.mouse[next_mouse].first > read)
        refuse("the game asks for the mouse before the recording says it did");
    return tape.mouse[next_mouse].second != 0;
}

bool player::step_fails(platform::start_step s) {
    // Only the next refusal in the list is compared, so the steps must be asked for in the
    // recorded order.
    if (next_refused < tape.refused.size() && tape.refused[next_refused] == s) {
        ++next_refused;
        return true;
    }
    return false;
}

bool player::open_window() {
    backend::open_window();
    return !tape.no_window;
}

void player::game_over(int score) {
    kept.game_over(score);
    // Ends here when the next counted call would be tape.end, and only after kept has taken the
    // score, so that this game is part of the outcome.
    if (calls + 1 == tape.end && kept.o.games == tape.claim.games) stop(-1);
}

void player::finish(int code) {
    if (stopping) {
        backend::finish(code);
        return;
    }
    if (code < 0) {
        // exit() is under way with the program's own code.
        at_exit = true;
        stop(-1);
        return;
    }
    stop(code);
}

void player::stop(int exit_code) {
    // Set before std::exit(), so that a finish() reached during the exit goes straight to
    // backend::finish() and the outcome is not weighed twice.
    stopping = true;
    recording::outcome o = kept.o;
    o.exit_code = exit_code;
    o.frame = recording::frame_digest();
    std::string why = recording::difference(o, tape.claim);
    // A game that ends by itself must have made every call before tape.end: with an end of 100,
    // exactly 99. Running into the end comes with -1 and at_exit false, and skips this test.
    if (why.empty() && (exit_code >= 0 || at_exit) && calls + 1 != tape.end)
        why = "the game ends before its recording does";
    if (!outcome_file.empty()) {
        std::string text = recording::write_outcome(o) + (why.empty() ? "verdict same\n" : "verdict differs: " + why + "\n");
        std::FILE* f = os::open_file(outcome_file, "wb");
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size())
            std::fprintf(stderr, "marvolan-headless: cannot write %s\n", outcome_file.c_str());
        if (f) std::fclose(f);
    }
    if (why.empty()) std::fprintf(stderr, "marvolan-headless: the replay ends as recorded\n");
    else std::fprintf(stderr, "marvolan-headless: the replay does not end as recorded: %s\n", why.c_str());
    std::fflush(stdout);
    backend::finish(exit_code < 0 ? 0 : exit_code);
    // exit() must not be entered again from within itself, so returning lets it go on with the
    // program's own code. Replacing that code takes std::_Exit(), which need not flush streams.
    if (at_exit) {
        std::fflush(stderr);
        if (!why.empty()) std::_Exit(replay_differs);
        return;
    }
    std::exit(why.empty() ? (exit_code < 0 ? 0 : exit_code) : replay_differs);
}

void player::refuse(const std::string& why) {
    stopping = true;
    if (!outcome_file.empty()) {
        std::string text = "verdict refused: " + why + "\n";
        if (std::FILE* f = os::open_file(outcome_file, "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    std::fprintf(stderr, "marvolan-headless: the recording cannot be played: %s\n", why.c_str());
    std::fflush(stdout);
    std::exit(replay_differs);
}

}  // namespace headless

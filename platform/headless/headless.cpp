// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/display.h"
#include "platform/key_names.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/os.h"
#include "platform/png.h"

namespace headless {

// Runs the program against a scripted timeline instead of a real screen and clock. Script lines
// are parsed into events, sorted by tick and held by the back end, with next_event marking the
// first one not yet applied. The clock moves only through wait_until and idle; both go through
// advance, which stops at each event's tick and has apply_due pass it to the keyboard, the mouse
// or the screenshot writer. Everything relies on the script staying in tick order.
bool key_by_name(const std::string& name, unsigned char& ascii, unsigned char& scan) {
    std::optional<keyboard::keystroke> k = keyboard::by_script_name(name);
    if (!k) return false;
    ascii = k->ascii;
    scan = k->scan;
    return true;
}

// Has three outcomes: true with an event, true with `out` empty for a blank or comment line, and
// false with a reason in `error`.
bool parse_event(const std::string& raw, std::optional<event>& out, std::string& error) {
    out.reset();
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // `text` keeps everything after its keyword, '#' included; other lines lose comments.
    std::istringstream in(line);
    std::string tick_s, kind;
    if (!(in >> tick_s) || tick_s[0] == '#') return true;
    std::int64_t tick = 0;
    for (char c : tick_s) {
        // The size test comes before the multiplication, so the tick never goes past about ten
        // million million and cannot overflow. A minus sign is refused as a non-digit.
        if (c < '0' || c > '9' || tick > 1000000000000LL) {
            error = "bad tick '" + tick_s + "'";
            return false;
        }
        tick = tick * 10 + (c - '0');
    }
    if (!(in >> kind)) {
        error = "missing event";
        return false;
    }
    event e{};
    e.tick = tick;
    std::string rest;
    std::getline(in, rest);
    if (kind == "text") {
        // Only the one separating space goes; further spaces are typed, so "5 text  hi" with two
        // spaces types a space and then hi.
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        for (char c : rest)
            if (!keyboard::printable_key(c)) {
                error = "text holds a character that is not a printable key";
                return false;
            }
        if (rest.empty()) {
            error = "text needs a string";
            return false;
        }
        e.kind = event::text;
        e.str = rest;
        out = e;
        return true;
    }
    std::istringstream args(rest);
    std::vector<std::string> a;
    for (std::string w; args >> w;) a.push_back(w);
    // A word starting with '#' begins a comment, except a key's own name ("key #").
    for (std::size_t i = kind == "key" ? 1 : 0; i < a.size(); ++i)
        if (a[i][0] == '#') {
            a.resize(i);
            break;
        }
    // Checks the exact number of words left once a comment is cut off, and sets the error itself,
    // so callers just return false.
    auto want = [&](std::size_t n) {
        if (a.size() == n) return true;
        error = kind + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments");
        return false;
    };
    if (kind == "key") {
        if (!want(1)) return false;
        e.kind = event::key;
        if (!key_by_name(a[0], e.ascii, e.scan)) {
            error = "unknown key '" + a[0] + "'";
            return false;
        }
    } else if (kind == "click") {
        if (!want(1)) return false;
        e.kind = event::click;
        if (a[0] == "left") e.button = 0;
        else if (a[0] == "right") e.button = 1;
        else {
            error = "click takes left or right";
            return false;
        }
    } else if (kind == "move") {
        if (!want(2)) return false;
        e.kind = event::move;
        try {
            std::size_t p1 = 0, p2 = 0;
            long x = std::stol(a[0], &p1), y = std::stol(a[1], &p2);
            // stol stops quietly at the first odd character, so the end positions are compared
            // too: "12x" stops at 2 of 3 and is refused. The throw joins stol's own failures in
            // one message.
            if (p1 != a[0].size() || p2 != a[1].size() || x < -32768 || x > 32767 || y < -32768 || y > 32767)
                throw std::invalid_argument("range");
            e.dx = static_cast<int>(x);
            e.dy = static_cast<int>(y);
        } catch (const std::exception&) {
            error = "move takes two whole numbers of mickeys";
            return false;
        }
    } else if (kind == "shot") {
        if (!want(1)) return false;
        e.kind = event::shot;
        e.str = a[0];
    } else if (kind == "close") {
        if (!want(0)) return false;
        e.kind = event::close;
    } else {
        error = "unknown event '" + kind + "'";
        return false;
    }
    out = e;
    return true;
}

bool parse_script(const std::string& text, std::vector<event>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count as well, so the number matches the one an editor shows.
        ++number;
        std::optional<event> e;
        std::string why;
        if (!parse_event(line, e, why)) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (e) out.push_back(*e);
    }
    // The sort is stable, so events of the same tick keep the order in which the script lists
    // them.
    std::stable_sort(out.begin(), out.end(), [](const event& a, const event& b) { return a.tick < b.tick; });
    return true;
}

// Sorts again because the options may hold a script that did not come from parse_script. A speaker
// log that cannot be opened is reported and the run goes on without it.
backend::backend(options o) : opts(std::move(o)) {
    std::stable_sort(opts.script.begin(), opts.script.end(),
                     [](const event& a, const event& b) { return a.tick < b.tick; });
    if (!opts.speaker_log.empty()) {
        speaker_file = os::open_file(opts.speaker_log, "wb");
        if (!speaker_file)
            std::fprintf(stderr, "marvolan-headless: cannot write %s\n", opts.speaker_log.c_str());
        else
            std::setvbuf(speaker_file, nullptr, _IOLBF, 0);  // on disk as it happens, whatever ends the run
    }
}

backend::~backend() {
    if (speaker_file) std::fclose(speaker_file);
}

void backend::schedule(event e) {
    // The search starts at next_event, so a late event is never put among those already applied.
    // Ties go last: a new tick 5 among pending 5, 5, 9 becomes the third.
    auto at = std::upper_bound(opts.script.begin() + static_cast<std::ptrdiff_t>(next_event), opts.script.end(),
                               e.tick, [](std::int64_t t, const event& x) { return t < x.tick; });
    opts.script.insert(at, std::move(e));
    // An event due now or earlier takes effect within this call, not at the next clock step.
    if (opts.script[next_event].tick <= now) apply_due();
}

void backend::key(std::int64_t tick, const std::string& name) {
    event e{};
    e.kind = event::key;
    e.tick = tick;
    if (!key_by_name(name, e.ascii, e.scan)) {
        std::fprintf(stderr, "unknown key %s\n", name.c_str());
        std::abort();
    }
    schedule(e);
}

void backend::text(std::int64_t tick, const std::string& s) {
    event e{};
    e.kind = event::text;
    e.tick = tick;
    e.str = s;
    schedule(e);
}

bool backend::step_fails(platform::start_step s) { return opts.fail && *opts.fail == s; }

bool backend::open_window() {
    window_open = true;
    // advance applies events only after moving the clock, so those of tick 0 would otherwise wait
    // for the first step.
    apply_due();
    return true;
}

void backend::close_window() { window_open = false; }

void backend::wait_until(std::int64_t tick) {
    // The clock never runs backwards; a tick already reached returns at once.
    if (tick > now) advance(tick);
}

void backend::idle() {
    ++idles;
    advance(now + 1);
}

void backend::advance(std::int64_t tick) {
    // Events are applied tick by tick, so a shot sees the frame of its own tick.
    while (now < tick) {
        std::int64_t step = tick;
        // Stops at the next event if it comes before the target: from 10 to 20 with an event at
        // 15, the clock goes to 15 and then 20. The now + 1 guarantees progress when an overdue
        // event is still pending.
        if (next_event < opts.script.size() && opts.script[next_event].tick < step)
            step = std::max(now + 1, opts.script[next_event].tick);
        // Ends a run that would never finish by itself. Events up to the limit are still applied,
        // since the check is made on each step.
        if (step > opts.max_ticks) {
            now = opts.max_ticks + 1;
            std::fprintf(stderr, "marvolan-headless: stopped: the clock passed %lld ticks\n",
                         static_cast<long long>(opts.max_ticks));
            std::exit(124);
        }
        now = step;
        apply_due();
    }
}

void backend::apply_due() {
    while (next_event < opts.script.size() && opts.script[next_event].tick <= now) {
        // The index moves on before the event is acted on, and the copy does not depend on the
        // script vector.
        event e = opts.script[next_event++];
        switch (e.kind) {
        case event::key:
            keyboard::push(e.ascii, e.scan);
            break;
        case event::text:
            for (char c : e.str) keyboard::push(static_cast<unsigned char>(c), 0);
            break;
        case event::click:
            // Without a mouse the event is still used up, just without effect.
            if (opts.mouse) mouse::press(e.button);
            break;
        case event::move:
            if (opts.mouse) mouse::move(e.dx, e.dy);
            break;
        case event::shot:
            if (!screenshot(e.str)) std::fprintf(stderr, "marvolan-headless: cannot write %s\n", e.str.c_str());
            break;
        case event::close:
            std::exit(0);
        }
    }
}

void backend::speaker(int hz) {
    // Only real changes are recorded. The frequency starts at 0, so silence at the very start
    // leaves no entry.
    if (hz == frequency) return;
    frequency = hz;
    if (opts.keep_speaker_changes) speaker_changes.emplace_back(now, hz);
    if (speaker_file) std::fprintf(speaker_file, "%lld %d\n", static_cast<long long>(now), hz);
}

// The clock runs at 18.2 ticks a second, so 182 ticks add 10 seconds. Multiplying first keeps this
// in whole numbers; 18 ticks still add 0 and 19 add 1.
std::int64_t backend::time_of_day() { return opts.time_of_day + now * 10 / 182; }

std::string backend::program_path(const char* argv0) {
    std::string dir = opts.dir.empty() ? os::current_directory() : os::absolute(opts.dir);
    // Only the last part of argv0 is kept and joined to the directory: "bin/play" with directory
    // "/games" gives "/games/play".
    std::string name = argv0 && *argv0 ? argv0 : "marvolan";
    std::size_t base = name.size();
    while (base > 0 && !os::is_separator(name[base - 1])) --base;
    name.erase(0, base);
    return dir.empty() || os::is_separator(dir.back()) ? dir + name : dir + "/" + name;
}

void backend::finish(int) {
    // Later calls do nothing, so the exit screenshot is written once. The log is only flushed
    // here; the destructor closes it.
    if (finished) return;
    finished = true;
    if (!opts.shot_on_exit.empty() && !screenshot(opts.shot_on_exit))
        std::fprintf(stderr, "marvolan-headless: cannot write %s\n", opts.shot_on_exit.c_str());
    if (speaker_file) std::fflush(speaker_file);
}

bool screenshot(const std::string& path) {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(display::width) * display::height * 3);
    display::to_rgb(rgb.data());
    return png::write_rgb(path, rgb.data(), display::width, display::height);
}

}  // namespace headless

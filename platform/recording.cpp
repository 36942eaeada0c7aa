// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/recording.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/display.h"
#include "platform/dos.h"
#include "platform/os.h"

namespace recording {

namespace {

// Records a run of the game as text, reads such text back, and compares two outcomes. The recorder
// stands between the game and a platform backend: it passes requests to the inner backend and
// notes the answers, dating input and clock steps by a running count of calls instead of by time.
// The outcome_keeper gathers turns, scores and table entries as the game reports them. so_far()
// joins both into a tape, write() turns it into lines, and parse() accepts those lines within
// fixed limits, several of which the recorder also keeps to. finish() writes the file once, at the
// latest when the process exits.
const char* const step_names[] = {"driver", "init", "small", "triplex"};

std::string to_hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Bytes are taken as unsigned, because a negative char would index before the start of
    // `digits`.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Capital letters are refused, so a byte has just one accepted spelling.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Two digits make a byte: "4a" gives 4 * 16 + 10 = 74. On a bad digit `out` keeps the bytes
// decoded so far, so it is usable only when the result is true.
bool from_hex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = hex_value(hex[i]), lo = hex_value(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Matches what hex64() produces: exactly 16 lower-case digits.
bool is_digest(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (hex_value(c) < 0) return false;
    return true;
}

// A whole number in [lo, hi], digits with an optional '-' only.
bool number(const std::string& s, long long lo, long long hi, long long& v) {
    if (s.empty() || s.size() > 19) return false;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    long long r = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        r = r * 10 + (s[i] - '0');
        // Stopping just past 10^15 keeps the next multiplication by ten well inside a long long.
        if (r > 1000000000000000LL) return false;
    }
    // `v` is set before the range is tested, so a false result can still have changed it.
    v = s[0] == '-' ? -r : r;
    return v >= lo && v <= hi;
}

// Only spaces separate words, and runs of them count as one. A tab or carriage return stays part
// of its word, so lines ending in "\r\n" do not parse.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The field order must match the `lo` and `hi` tables in parse(). difference() also compares turns
// by this text, so a field added here is compared as well.
std::string turn_line(const game_events::turn_report& r) {
    return "turn " + std::to_string(r.stage) + " " + std::to_string(r.question) + " " + std::to_string(r.chosen) +
           " " + std::to_string(r.result) + " " + std::to_string(r.hundredths) + "\n";
}

}  // namespace

// FNV-1a: the byte is mixed in before the multiplication. Passing an earlier result as `h`
// continues that hash over more data.
std::uint64_t fnv1a(const void* data, std::size_t n, std::uint64_t h) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string hex64(std::uint64_t v) {
    // Sixteen digits and the terminator; zeros on the left keep the width that is_digest()
    // demands.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

std::string frame_digest() {
    // Static, so that the whole picture does not sit on the stack; two threads calling at once
    // would therefore share it.
    static std::uint8_t rgb[display::width * display::height * 3];
    display::to_rgb(rgb);
    return hex64(fnv1a(rgb, sizeof rgb));
}

// A file of exactly `limit` bytes is accepted, one byte more is not. On failure `out` may hold the
// part read before it, so callers must go by the result.
bool read_file(const std::string& path, std::string& out, std::size_t limit) {
    out.clear();
    std::FILE* f = os::open_file(path, "rb");
    if (!f) return false;
    char buf[65536];
    std::size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending, so `out` never grows past the limit.
        if (out.size() + n > limit) {
            ok = false;
            break;
        }
        out.append(buf, n);
    }
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::string file_digest(const std::string& path) {
    std::string bytes;
    // Files over 64 MB, like unreadable ones, give "", which write() records as "none" for the
    // pack.
    if (!read_file(path, bytes, 64u << 20)) return "";
    return hex64(fnv1a(bytes.data(), bytes.size()));
}

// A negative score or exit code, a missing entry and an empty frame get no line, so parse() leaves
// those fields at their defaults.
std::string write_outcome(const outcome& o) {
    std::string s = "games " + std::to_string(o.games) + "\n";
    for (const game_events::turn_report& r : o.turns) s += turn_line(r);
    if (o.score >= 0) s += "score " + std::to_string(o.score) + "\n";
    if (o.has_entry) s += "entry " + to_hex(o.initials) + " " + std::to_string(o.entry_score) + "\n";
    if (o.exit_code >= 0) s += "exit " + std::to_string(o.exit_code) + "\n";
    if (!o.frame.empty()) s += "frame " + o.frame + "\n";
    return s;
}

std::string write(const tape& t) {
    std::string s = "marvolan-recording " + std::to_string(version) + "\n";
    s += "pack " + (t.pack.empty() ? std::string("none") : t.pack) + "\n";
    s += t.has_table ? "table " + to_hex(t.table) + "\n" : "table none\n";
    // The start-up answers first, at the call they came after.
    std::int64_t last = 0;
    // Each line carries the calls since the line before, not a total: events at calls 3, 3 and 10
    // are written with 3, 0 and 7. Steps must therefore be in rising order, as parse() refuses a
    // negative count.
    auto line = [&](std::int64_t call, const std::string& rest) {
        s += std::to_string(call - last) + " " + rest + "\n";
        last = call;
    };
    // Passing `last` itself gives a count of 0, so the start-up answers do not shift the events
    // that follow.
    for (std::int64_t d : t.days) line(last, "d " + std::to_string(d));
    for (const auto& [read, m] : t.mouse) line(last, "a " + std::to_string(m) + " " + std::to_string(read));
    // The names are indexed by the enum's value and parse() casts the index back, so step_names
    // must keep the order of platform::start_step.
    for (platform::start_step f : t.refused) line(last, std::string("f ") + step_names[static_cast<int>(f)]);
    if (t.no_window) line(last, "w");
    for (const step& e : t.steps) {
        switch (e.code) {
        // A clock step of one is shortened to a bare "t", and parse() fills the 1 back in.
        case 't': line(e.call, e.a == 1 ? "t" : "t " + std::to_string(e.a)); break;
        case 'k': line(e.call, "k " + std::to_string(e.a) + " " + std::to_string(e.b)); break;
        case 'p': line(e.call, "p " + std::to_string(e.a)); break;
        case 'm': line(e.call, "m " + std::to_string(e.a) + " " + std::to_string(e.b)); break;
        }
    }
    line(t.end, "x");
    s += write_outcome(t.claim);
    s += "end\n";
    return s;
}

// Reads line by line: three header lines in fixed order, then events up to "x", then outcome lines
// up to "end". The first fault stops it with a message in `error`; `out` is reset at the start but
// may then be partly filled.
bool parse(const std::string& text, tape& out, std::string& error) {
    out = tape{};
    if (text.size() > max_bytes) {
        error = "the recording is longer than " + std::to_string(max_bytes >> 20) + " MB";
        return false;
    }
    std::size_t pos = 0;
    int number_of_line = 0;
    bool ended = false, body_done = false, has_end = false;
    std::int64_t call = 0;
    enum { head_version, head_pack, head_table, body } stage = head_version;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number_of_line) + ": " + why;
        return false;
    };
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        // Even the last line must end in a newline; "end" without one counts as cut short.
        if (nl == std::string::npos) {
            ++number_of_line;
            return fail("the recording is cut short");
        }
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++number_of_line;
        if (ended) return fail("text after the end");
        std::vector<std::string> w = words(line);
        if (w.empty()) return fail("an empty line");
        long long v = 0, v2 = 0;
        switch (stage) {
        case head_version:
            if (w.size() != 2 || w[0] != "marvolan-recording") {
                error = "not a Marvolan recording";
                return false;
            }
            if (w[1] != std::to_string(version)) return fail("a recording of version " + w[1] + ", not 1");
            stage = head_pack;
            continue;
        case head_pack:
            if (w.size() != 2 || w[0] != "pack" || (w[1] != "none" && !is_digest(w[1])))
                return fail("expected 'pack' and a digest");
            if (w[1] != "none") out.pack = w[1];
            stage = head_table;
            continue;
        case head_table:
            if (w.size() != 2 || w[0] != "table") return fail("expected 'table'");
            if (w[1] != "none") {
                // Two digits a byte, so this is the same 65536-byte limit that table_read()
                // applies.
                if (w[1].size() > 2 * 65536 || !from_hex(w[1], out.table)) return fail("a damaged table");
                out.has_table = true;
            }
            stage = body;
            continue;
        // Only this stage leaves the switch to reach the code below; the header stages go on to
        // the next line.
        case body: break;
        }
        if (!body_done) {
            // A single count is at most 10^12 and so is the total before it, so the sum cannot
            // overflow before the next check.
            if (!number(w[0], 0, 1000000000000LL, v)) return fail("bad call count '" + w[0] + "'");
            call += v;
            if (call > 1000000000000LL) return fail("too many calls");
            if (w.size() < 2 || w[1].size() != 1) return fail("expected an event");
            char code = w[1][0];
            std::size_t args = w.size() - 2;
            auto want = [&](std::size_t n) { return args == n; };
            step e;
            e.call = call;
            e.code = code;
            switch (code) {
            case 't':
                if (args > 1) return fail("t takes at most one number");
                e.a = 1;
                if (args == 1) {
                    if (!number(w[2], 1, 1000000000, v)) return fail("bad clock step");
                    e.a = static_cast<int>(v);
                }
                // ticks() takes a call number of its own, so a step already recorded at this
                // number means the clock is read twice in one call. Keys, buttons and motion may
                // share a call.
                if (!out.steps.empty() && out.steps.back().call == call) return fail("two events of one clock call");
                out.steps.push_back(e);
                break;
            case 'k':
                if (!want(2) || !number(w[2], 0, 255, v) || !number(w[3], 0, 255, v2)) return fail("bad key");
                e.a = static_cast<int>(v);
                e.b = static_cast<int>(v2);
                out.steps.push_back(e);
                break;
            case 'p':
                if (!want(1) || !number(w[2], 0, 2, v)) return fail("bad button");
                e.a = static_cast<int>(v);
                out.steps.push_back(e);
                break;
            case 'm':
                if (!want(2) || !number(w[2], -32768, 32767, v) || !number(w[3], -32768, 32767, v2))
                    return fail("bad motion");
                e.a = static_cast<int>(v);
                e.b = static_cast<int>(v2);
                out.steps.push_back(e);
                break;
            case 'd':
                if (!want(1) || !number(w[2], 0, 1LL << 40, v)) return fail("bad time of day");
                if (out.days.size() >= 1000) return fail("too many readings of the time of day");
                out.days.push_back(v);
                break;
            case 'a':
                if (!want(2) || !number(w[2], 0, 1, v) || !number(w[3], 0, 1000000000000LL, v2))
                    return fail("bad mouse presence");
                // Each entry holds the number of the reading at which the answer changed, so these
                // must strictly rise.
                if (!out.mouse.empty() && v2 <= out.mouse.back().first) return fail("the mouse's readings out of order");
                if (out.mouse.size() >= 1000) return fail("the mouse comes and goes too often");
                out.mouse.emplace_back(v2, static_cast<int>(v));
                break;
            case 'f': {
                if (!want(1)) return fail("f takes a step");
                int found = -1;
                for (int i = 0; i < 4; ++i)
                    if (w[2] == step_names[i]) found = i;
                if (found < 0 || out.refused.size() >= 8) return fail("bad start-up step");
                out.refused.push_back(static_cast<platform::start_step>(found));
                break;
            }
            case 'w':
                if (!want(0)) return fail("w takes nothing");
                out.no_window = true;
                break;
            case 'x':
                if (!want(0)) return fail("x takes nothing");
                if (!out.steps.empty() && out.steps.back().call >= call) return fail("the end comes before an event");
                out.end = call;
                body_done = true;
                break;
            default: return fail("unknown event '" + w[1] + "'");
            }
            continue;
        }
        outcome& o = out.claim;
        // The outcome lines may come in any order. A known word with a value out of range fails
        // its condition and falls through to the last branch, so "exit 300" is reported as an
        // unknown outcome line.
        const std::string& k = w[0];
        if (k == "games" && w.size() == 2 && number(w[1], 0, 100000, v)) {
            o.games = static_cast<int>(v);
        } else if (k == "turn" && w.size() == 6) {
            long long n[5];
            // Lowest and highest values for stage, question, chosen, result and hundredths, in the
            // order turn_line() writes them.
            static const long long lo[5] = {1, 0, -1, 0, 0}, hi[5] = {1000, 1000, 3, 4, 100000};
            for (int i = 0; i < 5; ++i)
                if (!number(w[1 + i], lo[i], hi[i], n[i])) return fail("bad turn");
            if (o.turns.size() >= 10000) return fail("too many turns");
            game_events::turn_report r;
            r.stage = static_cast<int>(n[0]);
            r.question = static_cast<int>(n[1]);
            r.chosen = static_cast<int>(n[2]);
            r.result = static_cast<int>(n[3]);
            r.hundredths = static_cast<long>(n[4]);
            o.turns.push_back(r);
        } else if (k == "score" && w.size() == 2 && number(w[1], -32768, 32767, v)) {
            o.score = static_cast<int>(v);
        } else if (k == "entry" && w.size() == 3 && w[1].size() <= 6 && from_hex(w[1], o.initials) &&
                   number(w[2], -32768, 32767, v)) {
            o.has_entry = true;
            o.entry_score = static_cast<int>(v);
        } else if (k == "exit" && w.size() == 2 && number(w[1], 0, 255, v)) {
            o.exit_code = static_cast<int>(v);
        } else if (k == "frame" && w.size() == 2 && is_digest(w[1])) {
            o.frame = w[1];
        } else if (k == "end" && w.size() == 1) {
            ended = has_end = true;
        } else {
            return fail("unknown outcome line '" + k + "'");
        }
    }
    // The text ran out at a line break, before "x" or "end" was reached; the message names the
    // line after the last one.
    if (stage != body || !body_done || !has_end) {
        ++number_of_line;
        return fail("the recording is cut short");
    }
    return true;
}

// `r` is what a run gave and `c` what the recording claims. Returns the first difference found, or
// "" if they agree; the turns are compared only once their numbers match, so the loop can index
// both lists.
std::string difference(const outcome& r, const outcome& c) {
    auto says = [](const std::string& what, const std::string& got, const std::string& claimed) {
        return what + " is " + got + ", the recording says " + claimed;
    };
    auto score_text = [](int s) { return s < 0 ? std::string("none") : std::to_string(s); };
    auto entry_text = [](const outcome& o) {
        return o.has_entry ? "'" + o.initials + "' " + std::to_string(o.entry_score) : std::string("none");
    };
    if (r.games != c.games) return says("the number of games", std::to_string(r.games), std::to_string(c.games));
    if (r.score != c.score) return says("the score", score_text(r.score), score_text(c.score));
    if (r.has_entry != c.has_entry || r.initials != c.initials || r.entry_score != c.entry_score)
        return says("the table entry", entry_text(r), entry_text(c));
    if (r.turns.size() != c.turns.size())
        return says("the number of turns", std::to_string(r.turns.size()), std::to_string(c.turns.size()));
    for (std::size_t i = 0; i < r.turns.size(); ++i)
        if (turn_line(r.turns[i]) != turn_line(c.turns[i]))
            return "turn " + std::to_string(i + 1) + " differs: " + turn_line(r.turns[i]).substr(5, std::string::npos) +
                   "against " + turn_line(c.turns[i]).substr(5, std::string::npos);
    if (r.exit_code != c.exit_code) return says("the exit code", std::to_string(r.exit_code), std::to_string(c.exit_code));
    if (r.frame != c.frame) return says("the last frame", r.frame, c.frame.empty() ? "none" : c.frame);
    return "";
}

// The recorder.

namespace {
// The recorder that the exit handler will finish: the one made last, or null once that one is
// destroyed.
recorder* writing = nullptr;
void write_at_exit() {
    if (writing) writing->finish(-1);
}
}  // namespace

recorder::recorder(platform::backend& b) : inner(b) {
    game_events::watch(this);
    writing = this;
    // An exit handler cannot be taken back, so it is registered once however many recorders are
    // made, and finds the current one through `writing`.
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(write_at_exit);
    }
}

// Clearing `writing` keeps the exit handler away from a destroyed object. No file is written here,
// so finish() must come first if one is wanted.
recorder::~recorder() {
    game_events::unwatch(this);
    if (writing == this) writing = nullptr;
}

void recorder::add(char code, int a, int b) {
    step e;
    // ticks() leaves in_call at 0, so a clock step takes the count that enter() has just raised;
    // input takes the number of the call it arrived in.
    e.call = code == 't' ? calls : in_call;
    e.code = code;
    e.a = a;
    e.b = b;
    t.steps.push_back(e);
}

// Counts before returning, so the first call is 1 and in_call == 0 can mean that no call is
// running.
std::int64_t recorder::enter() { return ++calls; }

bool recorder::step_fails(platform::start_step s) {
    bool refused = inner.step_fails(s);
    if (refused) t.refused.push_back(s);
    return refused;
}

bool recorder::open_window() {
    bool open = inner.open_window();
    if (!open) t.no_window = true;
    return open;
}

// The game is given the highest value seen so far, so a backend clock that steps back is hidden
// from it. A reading without progress still counts as a call but adds no step.
std::int64_t recorder::ticks() {
    enter();
    std::int64_t v = inner.ticks();
    if (v > clock) {
        // Steps wider than a number holds are no clock's.
        add('t', static_cast<int>(v - clock > 1000000000 ? 1000000000 : v - clock));
        clock = v;
    }
    return clock;
}

void recorder::wait_until(std::int64_t tick) {
    // While in_call is set, key(), press() and move() are recorded under this call; it must go
    // back to 0 afterwards, or later input would be dated to a call already over.
    in_call = enter();
    inner.wait_until(tick);
    in_call = 0;
}

void recorder::pump() {
    in_call = enter();
    inner.pump();
    in_call = 0;
}

void recorder::idle() {
    in_call = enter();
    inner.idle();
    in_call = 0;
}

std::int64_t recorder::time_of_day() {
    std::int64_t d = inner.time_of_day();
    // parse() accepts no more than 1000 readings. Beyond that the game still gets its answer, but
    // the tape does not keep it.
    if (t.days.size() < 1000) t.days.push_back(d);
    return d;
}

bool recorder::mouse_attached() {
    bool m = inner.mouse_attached();
    // Only a change is kept: the game asks at every flush of its commands.
    if ((t.mouse.empty() || t.mouse.back().second != (m ? 1 : 0)) && t.mouse.size() < 1000)
        t.mouse.emplace_back(mouse_reads, m ? 1 : 0);
    // Counts readings, not changes: answers of 1, 1, 1, 0 leave two entries, at readings 0 and 3.
    ++mouse_reads;
    return m;
}

// Also takes the digest of the file "qse" beside the program, or in the current directory if the
// path names none. The path itself is returned unchanged.
std::string recorder::program_path(const char* argv0) {
    std::string path = inner.program_path(argv0);
    std::string dir = dos::directory_of(path);
    t.pack = file_digest(dir.empty() ? std::string("qse") : dir + "/qse");
    return path;
}

void recorder::key(unsigned char ascii, unsigned char scan) {
    // Input outside wait_until(), pump() and idle() has no call to belong to and is left out.
    if (in_call) add('k', ascii, scan);
}
void recorder::press(int button) {
    if (in_call) add('p', button);
}
void recorder::move(int dx, int dy) {
    if (in_call) add('m', dx, dy);
}

void recorder::table_read(const char* path) {
    // Only the first reading counts, so the tape holds the table as it was then, even if it is
    // read again after a change.
    if (table_seen) return;
    table_seen = true;
    t.has_table = path && *path && read_file(path, t.table, 65536);
    // A file over the limit can leave bytes behind in `t.table`, so they are cleared together with
    // the flag.
    if (!t.has_table) t.table.clear();
}

// Clears the running game's turns and the entry, but leaves `o.turns`, the score and the count of
// games as the last finished game left them.
void outcome_keeper::game_start() {
    current.clear();
    o.has_entry = false;
    o.initials.clear();
    o.entry_score = 0;
}
void outcome_keeper::turn(const game_events::turn_report& r) {
    // The same limit as in parse(), so that a very long game can still be read back.
    if (current.size() < 10000) current.push_back(r);
}
void outcome_keeper::entry(const char* initials, int score) {
    o.has_entry = true;
    o.initials = initials;
    o.entry_score = score;
}
void outcome_keeper::game_over(int score) {
    o.games += 1;
    o.score = score;
    // Turns reach the outcome only here; a game broken off midway leaves none of its own.
    o.turns = current;
}

void recorder::game_start() { kept.game_start(); }
void recorder::turn(const game_events::turn_report& r) { kept.turn(r); }
void recorder::entry(const char* initials, int score) { kept.entry(initials, score); }
void recorder::game_over(int score) {
    kept.game_over(score);
    // Called after kept.game_over(), so the tape handed over already includes the game just
    // finished.
    if (on_game_over) on_game_over(so_far());
}

// Returns a copy and leaves the recorder running, so it can be taken after any game as well as at
// the end.
tape recorder::so_far() const {
    tape out = t;
    // Between calls the next one is where it stops; inside one, that one.
    out.end = in_call ? in_call : calls + 1;
    // The keeper hears nothing of the exit code, so it is saved before the claim is overwritten
    // and put back after.
    int code = t.claim.exit_code;
    out.claim = kept.o;
    out.claim.exit_code = code;
    // The digest is of the picture at this moment, so calling later can give another one.
    out.claim.frame = frame_digest();
    return out;
}

bool recorder::write_file() const {
    // No file name means no file was asked for, which counts as success.
    if (file.empty()) return true;
    std::string text = write(so_far());
    // The text goes to a ".part" file, renamed only after a complete write and close, so a
    // half-written recording never bears the real name.
    std::string part = file + ".part";
    std::FILE* f = os::open_file(part, "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose() comes first in the condition so that the file is closed even after a failed write.
    // Its own result matters, as the last buffered bytes may only be written then.
    if (f) ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(part.c_str(), file.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "marvolan: the recording cannot be written to %s\n", file.c_str());
    return ok;
}

// The first call writes the recording; later ones only reach the inner backend. Code -1 comes from
// the exit handler and is passed on as 0.
void recorder::finish(int code) {
    if (finished) {
        inner.finish(code);
        return;
    }
    // Set before anything else is done, so that if the inner backend ends the process, the exit
    // handler does not write the file again.
    finished = true;
    // exit() from inside a call, or from anywhere (code -1), tells no code.
    if (code >= 0 && !in_call) t.claim.exit_code = code;
    write_file();
    inner.finish(code < 0 ? 0 : code);
}

}  // namespace recording

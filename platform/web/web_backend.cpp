// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/screen_text.h"
#include "platform/tick_clock.h"

namespace {

// The frame as the canvas takes it: R, G, B, A bytes in memory order.
std::uint32_t frame[display::height * display::width];

// The page side lives in page.js as Module.marvolan.
EM_JS(void, page_open, (), { Module.marvolan.open(); });
// The page's clock in milliseconds: it stands still while the page is hidden.
EM_JS(double, page_now, (), { return Module.marvolan.now(); });
// What a tap does on the frame just handed over, packed (web::packed).
EM_JS(void, page_view, (int seen), { Module.marvolan.view(seen); });
// The frame, of which the box (x0, y0) to (x1, y1) changed, as the page's frame `serial`.
EM_JS(void, page_present, (const void* rgba, int x0, int y0, int x1, int y1, int serial), {
    Module.marvolan.present(rgba, x0, y0, x1, y1, serial);
});
EM_JS(void, page_tone, (int hz), { Module.marvolan.tone(hz); });
// The words on the frame just handed over: a JSON array of [x, y, right,
// text, pack], pack 1 for the pack's words (its question and answers).
EM_JS(void, page_text, (const char* json), { Module.marvolan.text(UTF8ToString(json)); });
// What the game tells its watchers, for the page to tell: 1 the answers wait
// (a: the seconds allowed), 2 whole seconds left (a), 3 a turn judged (a: the
// place chosen, b: the turn's result, c: the right answer's place), 4 the
// score and lives shown (a, b), at a stage's start and once a turn is scored.
EM_JS(void, page_game, (int kind, int a, int b, int c), { Module.marvolan.game(kind, a, b, c); });
EM_JS(int, page_storage_changed, (), { return Module.marvolan.take_storage_change() ? 1 : 0; });
EM_JS(int, page_mouse, (), { return new URLSearchParams(location.search).get('mouse') === '0' ? 0 : 1; });

// The next input event that arrived by the page's moment `by_ms` (any, when
// negative): 0 none, 1 key (a ascii, b scan code), 2 button press (a: 0 left,
// 1 right, 2 middle), 3 motion (a, b in mickeys), 4 tap (a, b in game pixels;
// c the frame shown, d the view packed on it).
EM_JS(int, page_event, (double by_ms, int* a, int* b, int* c, int* d), {
    var events = Module.marvolan.events;
    if (!events.length || (by_ms >= 0 && events[0].at > by_ms)) return 0;
    var e = events.shift();
    HEAP32[a >> 2] = e[1];
    HEAP32[b >> 2] = e[2];
    HEAP32[c >> 2] = e[3] | 0;
    HEAP32[d >> 2] = e[4] | 0;
    return e[0];
});

// When the first input event waiting arrived, by the page's clock; -1 for none.
EM_JS(double, page_first_event, (), {
    var events = Module.marvolan.events;
    return events.length ? events[0].at : -1;
});

// Yields to the browser for `ms` milliseconds, or until an input event arrives
// when `wake_on_input` is set.
EM_ASYNC_JS(void, page_sleep, (double ms, int wake_on_input), {
    await Module.marvolan.sleep(ms, wake_on_input);
});

std::string json_of(const std::vector<screen_text::phrase>& phrases) {
    std::string out = "[";
    for (const screen_text::phrase& p : phrases) {
        if (out.size() > 1) out += ',';
        out += '[' + std::to_string(p.x) + ',' + std::to_string(p.y) + ',' + std::to_string(p.right) + ",\"";
        for (char c : p.text) {
            if (c == '"' || c == '\\') out += '\\';
            if (static_cast<unsigned char>(c) < 0x20) continue;
            out += c;
        }
        out += p.marked ? "\",1]" : "\",0]";
    }
    return out + ']';
}

}  // namespace

namespace web {

backend::backend(score_merge merge)
    : start_us(now_us()), mouse(page_mouse() != 0), scores(std::string(program_dir) + "/scores", merge) {
    scores.restore();
    game_events::watch(this);
}

backend::~backend() { game_events::unwatch(this); }

std::int64_t backend::now_us() const { return std::llround(page_now() * 1000.0); }

std::int64_t backend::tick_start_us(std::int64_t tick) const {
    return start_us + tick_clock::tick_start(tick);
}

bool backend::open_window() {
    std::string dir = std::string(program_dir) + "/";
    sprites.hand = read_sprite(dir + "hand.bmp");
    sprites.pass = read_sprite(dir + "pass.bmp");
    screen_text::keep(true);
    page_open();
    return true;
}

void backend::close_window() { present(); }

std::int64_t backend::ticks() { return tick_clock::tick_at((behind ? moment_us : now_us()) - start_us); }

void backend::wait_until(std::int64_t tick) {
    while (ticks() < tick) sleep_until(tick, false);
}

void backend::idle() { sleep_until(ticks() + 1, true); }

// Not taken for now: a page of the browser suite was seen spinning at the
// menu with its program woken for nothing but input; every wait sleeps to its
// tick, as it did before the hint.
void backend::waits_for_input() {}

void backend::sleep_until(std::int64_t tick, bool wake_on_input) {
    std::int64_t now = ticks();
    // A frame shown this tick already: the next one waits for the tick's end.
    if (display::generation != shown_generation && now == shown_tick) tick = std::min(tick, now + 1);
    else present();
    std::int64_t until = tick_start_us(tick);
    for (;;) {
        if (behind) {
            // Catching up: the wait ends at its moment, as it would have, if that has passed.
            double first = page_first_event();
            if (wake_on_input && first >= 0) until = std::min(until, std::llround(first * 1000.0));
            if (until <= now_us()) {
                moment_us = std::max(moment_us, until);
                return;
            }
            behind = false;
        }
        // Nothing to show until input: sleep until it comes, the clock held at this moment.
        if (!only_input || display::generation != shown_generation || page_first_event() >= 0) break;
        moment_us = now_us();
        page_sleep(longest_input_wait_ms, 1);
        behind = true;
    }
    double ms = static_cast<double>(until - now_us()) / 1000.0;
    page_sleep(ms > 0 ? ms : 0, wake_on_input ? 1 : 0);
}

void backend::pump() {
    // Another tab stored a table: ours first, then theirs (with ours merged in) into the file.
    if (page_storage_changed()) {
        scores.save_if_changed();
        scores.restore();
    }
    int a = 0, b = 0, c = 0, d = 0;
    // While the clock catches up, input waits for the moment it arrived at.
    double by_ms = behind ? static_cast<double>(moment_us) / 1000.0 : -1;
    for (int kind; (kind = page_event(by_ms, &a, &b, &c, &d)) != 0;) {
        only_input = false;
        if (kind == 1) keyboard::push(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
        else if (kind == 2) mouse::press(a);
        else if (kind == 3) mouse::move(a, b);
        else if (kind == 4) tap(a, b, c, d);
    }
}

const touch_view& backend::view() {
    if (display::generation != view_generation) {
        view_generation = display::generation;
        seen_view = look(sprites);
    }
    return seen_view;
}

void backend::tap(int x, int y, int made_on, int seen) {
    // Keys of an earlier tap still on their way: the hand is not where it shows.
    if (keyboard::waiting() > 0) return;
    // Made before the game could answer the last tap, or on a screen gone since: not meant for this one.
    if (made_on <= answered_tap || packed(view()) != seen) return;
    touch_keys k = keys_for_tap(view(), x, y);
    for (int i = 0; i < k.count; ++i) keyboard::push(k.key[i].ascii, k.key[i].scan);
    if (k.count > 0) answered_tap = presents;
}

void backend::present(bool may_wait) {
    if (display::generation == shown_generation) return;
    shown_generation = display::generation;
    // So is a new frame: it may be a key taken before the wait was said.
    only_input = false;
    shown_tick = ticks();
    // A new score table is stored before the player can see it.
    scores.save_if_changed(may_wait);
    std::uint32_t rgb[16], lut[16];
    display::colours_rgb(rgb);
    for (int c = 0; c < 16; ++c)
        lut[c] = 0xFF000000u | ((rgb[c] & 0xFFu) << 16) | (rgb[c] & 0xFF00u) | ((rgb[c] >> 16) & 0xFFu);
    int top = 0, bottom = 0;
    display::take_dirty(top, bottom);
    if (!std::equal(lut, lut + 16, shown_lut)) {
        std::copy(lut, lut + 16, shown_lut);
        top = 0;
        bottom = display::height - 1;
    }
    // Only the box of pixels that differ from what the page has goes over.
    int x0 = display::width, x1 = -1, y0 = display::height, y1 = -1;
    for (int y = std::max(top, 0); y <= std::min(bottom, display::height - 1); ++y) {
        const std::uint8_t* src = display::memory[y];
        std::uint32_t* out = frame + y * display::width;
        for (int x = 0; x < display::width; ++x) {
            std::uint32_t v = lut[src[x] & 15];
            if (out[x] == v) continue;
            out[x] = v;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    if (x1 >= 0) page_present(frame, x0, y0, x1, y1, ++presents);
    const touch_view& v = view();
    page_view(packed(v));
    if (answer_end >= 0) {
        long left = std::max(0L, answer_end - tick_clock::hundredths(static_cast<long>(ticks())));
        int seconds = static_cast<int>((left + 99) / 100);
        if (seconds != seconds_told) page_game(2, seconds_told = seconds, 0, 0);
    }
    if (screen_text::generation() != text_generation) {
        text_generation = screen_text::generation();
        page_text(json_of(screen_text::shown()).c_str());
    }
}

// What is written between the question's start and the answer clock's is the pack's.
void backend::asking() { screen_text::marking(true); }

void backend::answering(long start, long limit) {
    screen_text::marking(false);
    answer_end = start + limit;
    seconds_told = -1;
    page_game(1, static_cast<int>((limit + 99) / 100), 0, 0);
}

void backend::turn(const game_events::turn_report& r) {
    answer_end = -1;
    page_game(3, r.place, r.result, r.right_place);
}

void backend::standing(int score, int lives) { page_game(4, score, lives, 0); }

// Left while the answers waited, the game ends with no turn judged.
void backend::game_over(int) { answer_end = -1; }

void backend::speaker(int hz) {
    if (hz == frequency) return;
    // A tone is timed by the clock: the wait for input alone is over.
    only_input = false;
    frequency = hz;
    page_tone(hz);
}

std::int64_t backend::time_of_day() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string backend::program_path(const char*) { return std::string(program_dir) + "/marvolan"; }

void backend::finish(int) {
    if (finished) return;
    finished = true;
    keyboard::clear();
    present(false);
    scores.save_if_changed(false);
}

}  // namespace web

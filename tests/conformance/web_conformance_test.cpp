// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The back-end contract on the browser back end, in Chromium: input comes as
// the page's own DOM events (keydown on the window, pointerdown on the
// canvas), which page.js turns into the program's input queue. Built by the
// browser build (web/CMakeLists.txt) and run by web/test/conformance.test.mjs.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "conformance/backend_conformance.h"
#include "platform/display.h"
#include "platform/key_names.h"
#include "platform/keyboard.h"
#include "platform/web/web_backend.h"

namespace {

EM_JS(void, page_keydown, (const char* key), {
    window.dispatchEvent(new KeyboardEvent('keydown', {key: UTF8ToString(key), bubbles: true, cancelable: true}));
});

// DOM buttons: 0 left, 2 right.
EM_JS(void, page_pointerdown, (int button), {
    document.getElementById('canvas').dispatchEvent(
        new PointerEvent('pointerdown', {pointerType: 'mouse', button: button, bubbles: true, cancelable: true}));
});

EM_JS(void, page_keydown_in, (const char* key, double ms), {
    var k = UTF8ToString(key);
    setTimeout(function () {
        window.dispatchEvent(new KeyboardEvent('keydown', {key: k, bubbles: true, cancelable: true}));
    }, ms);
});

EM_JS(int, page_sleeps, (), { return window.marvolan.sleeps; });
EM_JS(double, page_now_ms, (), { return performance.now(); });

// The score table is none of this suite's business.
const web::score_merge no_merge{
    [](const std::string&, const std::string&) { return 0; },
    [](const std::string&, const std::string&, const std::string&, const std::string&) { return false; },
};

}  // namespace

struct web_harness {
    static constexpr int slack = 2;  // the page's timers may fire late on a shared machine
    web::backend wb{no_merge};
    platform::backend& b = wb;
    web_harness() {
        platform::install(&wb);
        EXPECT_TRUE(wb.open_window());
    }
    ~web_harness() { platform::install(nullptr); }
    void key_arrives(const char* name) {
        for (const keyboard::named_key& k : keyboard::named_keys())
            if (k.name == name) return page_keydown(std::string(k.browser).c_str());
        ADD_FAILURE() << "no key named " << name;
    }
    void text_arrives(const char* s) {
        for (; *s; ++s) page_keydown(std::string(1, *s).c_str());
    }
    void click_arrives(int button) { page_pointerdown(button == 0 ? 0 : 2); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(web, backend_conformance, web_harness);

namespace {

// A loop polling for a key once a tick, by wait_until or by idle, the key
// coming in its 41st tick: the ticks it read, the one it took the key in
// (counted from the first), and the page's sleeps meanwhile.
struct polled {
    std::vector<std::int64_t> ticks;
    std::int64_t key_at = -1;
    int sleeps = 0;
};
polled poll_for_key(web::backend& b, bool only_input, bool by_idle) {
    keyboard::clear();
    b.wait_until(b.ticks() + 1);
    std::int64_t t0 = b.ticks();
    page_keydown_in("x", 40 * 55 + 20);
    int s0 = page_sleeps();
    polled p;
    for (int i = 0; i < 200 && p.key_at < 0; ++i) {
        if (only_input) b.waits_for_input();
        b.pump();
        std::int64_t t = b.ticks() - t0;
        if (keyboard::waiting() > 0) {
            p.key_at = t;
        } else {
            p.ticks.push_back(t);
            if (by_idle) b.idle();
            else b.wait_until(t0 + t + 1);
        }
    }
    p.sleeps = page_sleeps() - s0;
    keyboard::clear();
    return p;
}

}  // namespace

TEST(web_backend, waiting_for_input_alone_reads_each_tick_and_takes_the_key_in_its_own) {
    web_harness h;
    for (bool by_idle : {false, true}) {
        SCOPED_TRACE(by_idle ? "by idle" : "by wait_until");
        polled each_tick = poll_for_key(h.wb, false, by_idle), asleep = poll_for_key(h.wb, true, by_idle);
        ASSERT_EQ(each_tick.key_at, by_idle ? 40 : 41);
        EXPECT_EQ(asleep.ticks, each_tick.ticks);
        EXPECT_EQ(asleep.key_at, each_tick.key_at);
        EXPECT_GE(each_tick.sleeps, 40);
        // The key ended it: the next waits sleep tick by tick again.
        int s = page_sleeps();
        h.b.wait_until(h.b.ticks() + 1);
        h.b.wait_until(h.b.ticks() + 1);
        EXPECT_EQ(page_sleeps() - s, 2);
    }
}

// The menu says it waits for input and then takes a key already in the
// buffer: the hand's tone, or its new frame, is timed by the clock again.
TEST(web_backend, a_tone_or_a_frame_after_waiting_for_input_was_said_waits_only_its_tick) {
    web_harness h;
    for (bool tone : {true, false}) {
        SCOPED_TRACE(tone ? "a tone" : "a frame");
        keyboard::clear();
        h.b.wait_until(h.b.ticks() + 1);
        h.b.waits_for_input();
        if (tone) h.b.speaker(1047);
        else ++display::generation;
        double at = page_now_ms();
        h.b.wait_until(h.b.ticks() + 1);
        double took = page_now_ms() - at;
        h.b.speaker(0);
        EXPECT_LT(took, 55.0 * (1 + web_harness::slack)) << "the wait lasted until input";
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The first wait has returned main to the browser long before: only exit() ends the program.
    std::exit(RUN_ALL_TESTS());
}

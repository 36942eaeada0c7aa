// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The back-end contract on the headless back end: input comes by script, at
// the next tick.
#include "conformance/backend_conformance.h"
#include "platform/headless/headless.h"

struct headless_harness {
    static constexpr int slack = 0;  // the virtual clock is exact
    headless::backend hb{[] {
        headless::options o;
        o.mouse = true;
        return o;
    }()};
    platform::backend& b = hb;
    headless_harness() {
        platform::install(&hb);
        hb.open_window();
    }
    ~headless_harness() { platform::install(nullptr); }
    void key_arrives(const char* name) { hb.key(hb.ticks() + 1, name); }
    void text_arrives(const char* s) { hb.text(hb.ticks() + 1, s); }
    void click_arrives(int button) {
        headless::event e{};
        e.kind = headless::event::click;
        e.tick = hb.ticks() + 1;
        e.button = button;
        hb.schedule(e);
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(headless, backend_conformance, headless_harness);


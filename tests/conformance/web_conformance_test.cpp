// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The back-end contract on the browser back end, in Chromium: input comes as
// the page's own DOM events (keydown on the window, pointerdown on the
// canvas), which page.js turns into the program's input queue. Built by the
// browser build (web/CMakeLists.txt) and run by web/test/conformance.test.mjs.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "conformance/backend_conformance.h"
#include "platform/key_names.h"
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

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The first wait has returned main to the browser long before: only exit() ends the program.
    std::exit(RUN_ALL_TESTS());
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/key_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The keystrokes are the BIOS's; scripts and the browser reach them by their own names.
TEST(key_names, scripts_and_the_browser_name_the_same_keystrokes) {
    using keyboard::by_browser_key;
    using keyboard::by_script_name;
    struct {
        std::string script, browser;
        std::optional<keyboard::keystroke> want;
    } cases[] = {
        {"Return", "Enter", keyboard::keystroke{13, 28}},
        {"Escape", "Escape", keyboard::keystroke{27, 1}},
        {"Backspace", "Backspace", keyboard::keystroke{8, 14}},
        {"Down", "ArrowDown", keyboard::keystroke{0, 80}},
        {"Up", "ArrowUp", keyboard::keystroke{0, 72}},
        {"PageDown", "PageDown", keyboard::keystroke{0, 81}},
        {"F1", "F1", keyboard::keystroke{0, 59}},
        {"F10", "F10", keyboard::keystroke{0, 68}},
        {"F12", "F12", keyboard::keystroke{0, 134}},
        {"a", "a", keyboard::keystroke{'a', 0}},
        {" ", " ", keyboard::keystroke{' ', 0}},
        {"~", "~", keyboard::keystroke{'~', 0}},
        {"F13", "F13", std::nullopt},
        {"F01", "Shift", std::nullopt},
        {"return", "\xc3\xa9", std::nullopt},
        {"", "", std::nullopt},
    };
    for (auto& c : cases) {
        std::optional<keyboard::keystroke> s = by_script_name(c.script), b = by_browser_key(c.browser);
        ASSERT_EQ(s.has_value(), c.want.has_value()) << c.script;
        ASSERT_EQ(b.has_value(), c.want.has_value()) << c.browser;
        if (!c.want) continue;
        EXPECT_EQ(s->ascii, c.want->ascii) << c.script;
        EXPECT_EQ(s->scan, c.want->scan) << c.script;
        EXPECT_EQ(b->ascii, c.want->ascii) << c.browser;
        EXPECT_EQ(b->scan, c.want->scan) << c.browser;
    }
    // The table's own names are not single characters, or a script's "a" could mean two keys.
    for (const keyboard::named_key& k : keyboard::named_keys()) EXPECT_GT(k.name.size(), 1u) << k.name;
}

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The code page's letters and signs in the SMALL font: each has a glyph that
// stays inside the box printable ASCII fills, at every size the game draws
// SMALL at, and an accented capital in a text window stays below the line
// above it. Also draws the contact sheet of them beside the program's
// directory (docs/letters.png is a copy).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gfx/colours.h"
#include "gfx/win.h"
#include "gfx/wrap.h"
#include "platform/display.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "support/on_screen.h"
#include "support/run.h"

namespace {

std::vector<unsigned char> code_page_glyphs() {
    std::vector<unsigned char> out;
    for (int b = 0x80; b < 0x100; ++b)
        if (drawable(static_cast<unsigned char>(b))) out.push_back(static_cast<unsigned char>(b));
    return out;
}

bool capital(unsigned char b) {
    char32_t c = code_page::unicode_of(b);
    return (c >= U'À' && c <= U'Þ' && c != U'×');
}

// SMALL as the game sets it: the user sizes over 100, then the named sizes.
struct text_size {
    int user;  // 0: `named`
    int named;
};
std::vector<text_size> game_sizes() {
    std::vector<text_size> out;
    for (int u : {100, 150, 170, 180, 200, 220, 250, 300}) out.push_back({u, 0});
    for (int n = 1; n <= 10; ++n) out.push_back({0, n});
    return out;
}

void set_size(const text_size& s) {
    if (s.user) {
        settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(s.user, 100, s.user, 100);
    } else {
        settextstyle(SMALL_FONT, HORIZ_DIR, s.named);
    }
}

class letters : public on_screen {
protected:
    static constexpr int x0 = 200, y0 = 200;

    // The ink of `text` drawn at (x0, y0), justified left and top.
    static box drawn(const std::string& text) {
        cleardevice();
        setcolor(w_white);
        settextjustify(LEFT_TEXT, TOP_TEXT);
        outtextxy(x0, y0, text.c_str());
        return ink();
    }
    // The first and last rows with text on them.
    static std::pair<int, int> white_rows() {
        std::pair<int, int> rows{999, -1};
        for (int y = 0; y < display::height; ++y)
            for (int x = 0; x < display::width; ++x)
                if (display::memory[y][x] == w_white) rows = {std::min(rows.first, y), std::max(rows.second, y)};
        return rows;
    }
};

}  // namespace

TEST_F(letters, the_code_page_letters_and_signs_have_glyphs_and_the_rest_none) {
    std::vector<unsigned char> all = code_page_glyphs();
    // Every accented letter of the Western European languages, and the signs.
    for (char32_t c : std::u32string(U"ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýÿþ"
                                     U"¿¡«»£€°±²³½¼¾µ·×÷©®¢¥§ªº¬"))
        EXPECT_TRUE(code_page::byte_of(c) >= 0 && drawable(static_cast<unsigned char>(code_page::byte_of(c))))
            << static_cast<unsigned>(c);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    for (unsigned char b : all) {
        const std::string s(1, static_cast<char>(b));
        EXPECT_GT(textwidth(s.c_str()), 0) << int(b);
        EXPECT_FALSE(drawn(s).empty()) << int(b);
    }
    // Box drawing, shades, the no-break space: no glyph, no advance.
    for (unsigned char b : {0xB0, 0xC4, 0xDB, 0xF0, 0xFE, 0xFF, 0x7F, 0x1F}) {
        const std::string s(1, static_cast<char>(b));
        EXPECT_FALSE(drawable(b)) << int(b);
        EXPECT_EQ(textwidth(s.c_str()), 0) << int(b);
        EXPECT_TRUE(drawn(s).empty()) << int(b);
    }
    // TRIPLEX draws only the game's own ASCII texts.
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    EXPECT_EQ(textwidth("\x82"), 0);
}

TEST_F(letters, every_glyph_stays_inside_the_box_of_the_ascii_ones_at_every_size) {
    std::string ascii;
    for (int c = 32; c < 127; ++c) ascii += static_cast<char>(c);
    for (const text_size& size : game_sizes()) {
        SCOPED_TRACE(size.user ? "user size " + std::to_string(size.user) : "size " + std::to_string(size.named));
        set_size(size);
        const int height = textheight("Ag");
        // The deepest an ASCII descender reaches below the baseline.
        const int deepest = drawn(ascii).bottom - (y0 + height);
        for (unsigned char b : code_page_glyphs()) {
            const std::string s(1, static_cast<char>(b));
            box k = drawn(s);
            EXPECT_GE(k.top, y0) << "0x" << std::hex << int(b) << " above its line";
            EXPECT_LE(k.bottom, y0 + height + deepest) << "0x" << std::hex << int(b) << " below the descenders";
            EXPECT_GE(k.left, x0) << "0x" << std::hex << int(b);
            EXPECT_LE(k.right, x0 + textwidth(s.c_str()) + 1) << "0x" << std::hex << int(b) << " past its advance";
        }
    }
}

TEST_F(letters, an_accented_capital_in_a_text_window_stays_below_the_line_above) {
    settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    const int line_height = textheight("Ag");
    // The baseline of the line above: the lowest row of a capital there.
    cleardevice();
    win first(100, 100, 200, 50, w_blue_grey, w_white);
    first.display("E", 0);
    const int baseline = white_rows().second;
    for (unsigned char b : code_page_glyphs()) {
        if (!capital(b)) continue;
        const std::string s(1, static_cast<char>(b));
        cleardevice();
        // A word wider than the window less its margins starts on line 1.
        settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(window_text_scale, 100, window_text_scale, 100);
        win w(100, 100, static_cast<float>(textwidth(s.c_str()) + 9), 50, w_blue_grey, w_white);
        w.display(s.c_str(), 0);
        const int top = white_rows().first;
        EXPECT_GT(top, baseline) << "0x" << std::hex << int(b) << " reaches the line above";
        EXPECT_LE(top, baseline + line_height) << "0x" << std::hex << int(b) << " not on line 1";
    }
}

// The contact sheet: the new glyphs in a question window's colours at the
// window's size, and larger at the title's.
TEST_F(letters, contact_sheet) {
    std::string dir = game_dir() + "/../screenshots/";
    std::filesystem::create_directories(dir);
    setfillstyle(SOLID_FILL, w_blue_grey);
    bar(0, 0, 639, 479);
    setcolor(w_white);
    settextjustify(LEFT_TEXT, TOP_TEXT);
    std::vector<unsigned char> all = code_page_glyphs();
    int y = 4;
    for (int size : {100, 170, 300}) {
        setusercharsize(size, 100, size, 100);
        settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
        setusercharsize(size, 100, size, 100);
        const int line = textheight("Ag") + size / 50;
        const int cell = size * 8 / 100;
        std::string label = std::to_string(size) + "/100" + (size == window_text_scale ? ", as in the windows" : "");
        outtextxy(6, y, label.c_str());
        y += line;
        int x = 6;
        for (unsigned char b : all) {
            const char s[2] = {static_cast<char>(b), 0};
            if (x + cell > 634) {
                x = 6;
                y += line;
            }
            outtextxy(x, y, s);
            x += cell + textwidth(s) / 2;
        }
        y += line + 6;
    }
    std::string sample;
    for (char32_t c : std::u32string(U"¿Qué es un año? Grüße, ça va, Maçã, Ærø, ÀÉÎÕÜ 3×4 ½ 20 °C, 5 €"))
        sample += static_cast<char>(code_page::byte_of(c));
    setusercharsize(window_text_scale, 100, window_text_scale, 100);
    outtextxy(6, y, sample.c_str());
    EXPECT_LT(y, 470) << "the sheet runs off the screen";
    EXPECT_TRUE(headless::screenshot(dir + "letters.png"));
}

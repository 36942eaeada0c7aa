// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/screen_text.h"

#include <algorithm>
#include <cstdlib>

#include "platform/code_page.h"

namespace screen_text {
namespace {

// Records the strings drawn on the screen and joins them into phrases on request. While keep(true)
// is in force, written() appends pieces, and covered() and cleared() drop them. shown() builds its
// phrases afresh from the remaining pieces and leaves the list as it is. A caller can compare
// generation() values to tell whether shown() needs calling again.
struct piece {
    int x, y, width, height;
    std::string text;  // the game's bytes
    bool marked;
};

bool kept = false, marks = false;
std::vector<piece> pieces;
std::uint64_t count = 0;

// Bytes from 0x80 up go through the code page table, then take one to three UTF-8 bytes: U+00E9
// becomes C3 A9.
void utf8(std::string& out, unsigned char b) {
    char32_t c = b < 0x80 ? b : code_page::upper[b - 0x80].unicode;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

void keep(bool on) {
    // Turning it on or off empties the list, so strings drawn earlier are not reported.
    kept = on;
    pieces.clear();
    ++count;
}

void marking(bool on) { marks = on; }

std::uint64_t generation() { return count; }

void written(int x, int y, int width, int height, const char* s) {
    if (!kept || !s || !*s) return;
    // Written again over itself (a redraw) it is still one string.
    for (piece& p : pieces)
        if (p.x == x && p.y == y && p.text == s) return;
    pieces.push_back({x, y, width, height, s, marks});
    ++count;
}

void covered(int x0, int y0, int x1, int y1) {
    if (!kept) return;
    // Only the starting point is tested, edges included: a string at x 10, 80 wide, survives a box
    // that begins at x 50.
    auto inside = [&](const piece& p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
    auto gone = std::remove_if(pieces.begin(), pieces.end(), inside);
    if (gone == pieces.end()) return;
    pieces.erase(gone, pieces.end());
    ++count;
}

void cleared() {
    if (!kept || pieces.empty()) return;
    pieces.clear();
    ++count;
}

std::vector<phrase> shown() {
    struct open_phrase {
        phrase p;
        int left, end, line_y, height;
    };
    std::vector<open_phrase> out;
    for (const piece& s : pieces) {
        std::string text;
        for (char c : s.text) utf8(text, static_cast<unsigned char>(c));
        open_phrase* joined = nullptr;
        for (open_phrase& o : out) {
            // Tried only while the phrase is still on its first line. With a number at x 100, a
            // label at x 60 and 39 wide ends at 99, within the 2 pixels allowed, and goes in
            // front.
            bool before = o.p.y == s.y && o.line_y == s.y && std::abs(s.x + s.width - o.left) <= 2;
            if (before) {  // a label written after its number
                joined = &o;
                o.p.text = text + o.p.text;
                o.p.x = o.left = s.x;
                break;
            }
            bool same_line = o.line_y == s.y && std::abs(s.x - o.end) <= 2;
            // The left edge must match exactly. With a first string 16 high and the last line at y
            // 100, starts from y 101 to 132 continue the phrase.
            bool next_line = s.x == o.left && s.y > o.line_y && s.y <= o.line_y + 2 * o.height;
            if (same_line || next_line) {
                joined = &o;
                if (next_line && !o.p.text.empty() && o.p.text.back() != ' ') o.p.text += ' ';
                o.p.text += text;
                o.end = s.x + s.width;
                o.p.right = std::max(o.p.right, o.end);
                o.line_y = s.y;
                break;
            }
        }
        if (!joined) out.push_back({{s.x, s.y, s.x + s.width, text, s.marked}, s.x, s.x + s.width, s.y, s.height});
    }
    std::vector<phrase> phrases;
    for (open_phrase& o : out) {
        std::string& t = o.p.text;
        // For text of spaces only, npos + 1 wraps to 0 and everything is erased, so the phrase is
        // dropped below.
        t.erase(t.find_last_not_of(' ') + 1);
        t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size() : t.find_first_not_of(' '));
        if (!t.empty()) phrases.push_back(std::move(o.p));
    }
    return phrases;
}

}  // namespace screen_text

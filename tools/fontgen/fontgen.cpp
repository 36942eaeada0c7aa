// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Turns two Hershey .jhf files into the stroked-font tables of the program:
//   marvolan-fontgen SMALL.jhf TRIPLEX.jhf OUT.cpp
// A .jhf glyph is a 5-digit id, a 3-digit vertex count (the margin pair
// included), the left and right margins, then coordinate pairs offset by 'R',
// " R" lifting the pen; a long glyph continues on the next lines.
//
// The code page's letters and signs are made for SMALL from its own ASCII
// glyphs: a base letter's strokes with an accent of strokes of its own over
// it (flatter over capitals, so that it stays inside the line spacing of the
// text windows), or ASCII glyphs moved, scaled or turned (¿ is a ? turned
// half round, ½ a small 1, a / and a small 2).
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_page.h"

namespace {

using point = std::pair<int, int>;  // pen up as {-128, 0}
constexpr int pen_up = -128;

struct glyph {
    int advance = 0;
    std::vector<point> points;
};

// Baseline of the Roman Hershey fonts, in their y-down coordinates.
constexpr int hershey_baseline = 9;
constexpr int ascii_glyphs = 95;
constexpr int glyph_count = 256 - 32;

bool read_font(const std::string& path, std::vector<glyph>& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::string all, line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        all += line;
    }
    std::size_t p = 0;
    while (p + 8 <= all.size()) {
        int count = std::stoi(all.substr(p + 5, 3));
        std::size_t len = 8 + static_cast<std::size_t>(count) * 2;
        if (p + len > all.size()) return false;
        std::string rec = all.substr(p, len);
        p += len;
        glyph g;
        int left = rec[8] - 'R', right = rec[9] - 'R';
        g.advance = right - left;
        for (std::size_t i = 10; i + 1 < rec.size(); i += 2) {
            if (rec[i] == ' ' && rec[i + 1] == 'R') {
                g.points.emplace_back(pen_up, 0);
                continue;
            }
            g.points.emplace_back((rec[i] - 'R') - left, hershey_baseline - (rec[i + 1] - 'R'));
        }
        out.push_back(std::move(g));
    }
    if (out.size() < ascii_glyphs) return false;
    out.resize(ascii_glyphs);
    return true;
}

// Strokes as written below: "x,y x,y | x,y x,y", '|' lifting the pen.
std::vector<std::vector<point>> parse_strokes(const char* text) {
    std::vector<std::vector<point>> out(1);
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        if (item == "|") {
            out.emplace_back();
            continue;
        }
        std::size_t comma = item.find(',');
        out.back().emplace_back(std::stoi(item.substr(0, comma)), std::stoi(item.substr(comma + 1)));
    }
    if (out.back().empty()) out.pop_back();
    return out;
}

std::vector<std::vector<point>> strokes_of(const glyph& g) {
    std::vector<std::vector<point>> out(1);
    for (point p : g.points) {
        if (p.first == pen_up) out.emplace_back();
        else out.back().push_back(p);
    }
    std::vector<std::vector<point>> kept;
    for (auto& s : out)
        if (!s.empty()) kept.push_back(std::move(s));
    return kept;
}

// One part of a made glyph.
struct part {
    char base = 0;             // an ASCII glyph of the font, or 0 for `strokes`
    const char* strokes = "";  // strokes of its own, in source units
    unsigned keep = ~0u;       // of the base's strokes, bit i keeping stroke i
    double sx = 1, sy = 1;     // scaled about the origin ...
    double dx = 0, dy = 0;     // ... then moved
    bool turned = false;       // turned half round in its advance, hanging below the baseline
};

struct recipe {
    char32_t c;
    std::vector<part> parts;
    int advance = 0;  // 0: the first part's base glyph's advance, scaled
};

// Lower-case letters reach 14 units up, capitals 21; a lower-case accent
// sits from 16 up to the ascenders, a capital's flat one from 23 to 25 (no
// higher than the tallest ASCII glyphs, so the line above stays clear).
constexpr int turned_top = 16;  // a turned ? or ! reaches from here down to the descenders
constexpr int lower_accent = 16, capital_accent = 23;

struct accent {
    const char* name;
    const char* lower;    // x from the letter's centre, y from lower_accent
    const char* capital;  // y from capital_accent
    bool below = false;   // hangs from the baseline instead
};

const accent accents[] = {
    {"acute", "-2,0 2,5", "-2,0 3,2"},
    {"grave", "-2,5 2,0", "-3,2 2,0"},
    {"circumflex", "-4,0 0,4 4,0", "-4,0 0,2 4,0"},
    {"tilde", "-5,1 -4,3 -2,4 2,1 4,2 5,4", "-5,0 -4,1 -2,2 2,0 4,1 5,2"},
    {"diaeresis", "-4,2 -3,1 -2,2 -3,3 -4,2 | 2,2 3,1 4,2 3,3 2,2", "-4,1 -3,0 -2,1 -3,2 -4,1 | 2,1 3,0 4,1 3,2 2,1"},
    {"ring", "-1,5 1,5 2,4 2,2 1,1 -1,1 -2,2 -2,4 -1,5", "-1,2 1,2 2,1 1,0 -1,0 -2,1 -1,2"},
    {"cedilla", "0,0 0,-2 2,-3 2,-5 1,-6 -2,-6", "0,0 0,-2 2,-3 2,-5 1,-6 -2,-6", true},
    {"macron", "-4,2 4,2", "-4,0 4,0"},
};

const accent& accent_named(const std::string& name) {
    for (const accent& a : accents)
        if (name == a.name) return a;
    std::cerr << "marvolan-fontgen: no accent " << name << "\n";
    std::exit(1);
}

// The middle of a glyph's ink above the baseline (below it for an accent
// that hangs there).
int centre_of(const glyph& g, unsigned keep, bool below) {
    int lo = std::numeric_limits<int>::max(), hi = std::numeric_limits<int>::min();
    auto strokes = strokes_of(g);
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (!(keep >> i & 1)) continue;
        for (point p : strokes[i]) {
            if (below ? p.second > 1 : p.second < 0) continue;
            lo = std::min(lo, p.first);
            hi = std::max(hi, p.first);
        }
    }
    return (lo + hi) / 2;
}

const std::vector<glyph>* ascii = nullptr;

const glyph& ascii_glyph(char c) { return (*ascii)[static_cast<std::size_t>(c - 32)]; }

// A letter with an accent over (or under) it.
recipe accented(char32_t c, char base, const char* accent_name, unsigned keep = ~0u) {
    const accent& a = accent_named(accent_name);
    bool capital = base >= 'A' && base <= 'Z';
    part letter{base};
    letter.keep = keep;
    part mark{};
    mark.strokes = capital ? a.capital : a.lower;
    mark.dx = centre_of(ascii_glyph(base), keep, a.below);
    mark.dy = a.below ? 0 : capital ? capital_accent : lower_accent;
    return {c, {letter, mark}};
}

// An accent on its own, on an advance of ten units.
recipe spacing(char32_t c, const char* accent_name) {
    const accent& a = accent_named(accent_name);
    part mark{};
    mark.strokes = a.lower;
    mark.dx = 5;
    mark.dy = a.below ? 0 : lower_accent;
    return {c, {mark}, 10};
}

part scaled(char base, double s, double dx, double dy) {
    part p{base};
    p.sx = p.sy = s;
    p.dx = dx;
    p.dy = dy;
    return p;
}

part own(const char* strokes) {
    part p{};
    p.strokes = strokes;
    return p;
}

part moved(char base, double dx, double dy, unsigned keep = ~0u) {
    part p{base};
    p.dx = dx;
    p.dy = dy;
    p.keep = keep;
    return p;
}

std::vector<recipe> recipes() {
    constexpr unsigned dotless = 2;  // 'i' without its dot
    std::vector<recipe> r = {
        accented(U'à', 'a', "grave"), accented(U'á', 'a', "acute"), accented(U'â', 'a', "circumflex"),
        accented(U'ã', 'a', "tilde"), accented(U'ä', 'a', "diaeresis"), accented(U'å', 'a', "ring"),
        accented(U'À', 'A', "grave"), accented(U'Á', 'A', "acute"), accented(U'Â', 'A', "circumflex"),
        accented(U'Ã', 'A', "tilde"), accented(U'Ä', 'A', "diaeresis"), accented(U'Å', 'A', "ring"),
        accented(U'ç', 'c', "cedilla"), accented(U'Ç', 'C', "cedilla"),
        accented(U'è', 'e', "grave"), accented(U'é', 'e', "acute"), accented(U'ê', 'e', "circumflex"),
        accented(U'ë', 'e', "diaeresis"),
        accented(U'È', 'E', "grave"), accented(U'É', 'E', "acute"), accented(U'Ê', 'E', "circumflex"),
        accented(U'Ë', 'E', "diaeresis"),
        accented(U'ì', 'i', "grave", dotless), accented(U'í', 'i', "acute", dotless),
        accented(U'î', 'i', "circumflex", dotless), accented(U'ï', 'i', "diaeresis", dotless),
        accented(U'Ì', 'I', "grave"), accented(U'Í', 'I', "acute"), accented(U'Î', 'I', "circumflex"),
        accented(U'Ï', 'I', "diaeresis"),
        accented(U'ñ', 'n', "tilde"), accented(U'Ñ', 'N', "tilde"),
        accented(U'ò', 'o', "grave"), accented(U'ó', 'o', "acute"), accented(U'ô', 'o', "circumflex"),
        accented(U'õ', 'o', "tilde"), accented(U'ö', 'o', "diaeresis"),
        accented(U'Ò', 'O', "grave"), accented(U'Ó', 'O', "acute"), accented(U'Ô', 'O', "circumflex"),
        accented(U'Õ', 'O', "tilde"), accented(U'Ö', 'O', "diaeresis"),
        accented(U'ù', 'u', "grave"), accented(U'ú', 'u', "acute"), accented(U'û', 'u', "circumflex"),
        accented(U'ü', 'u', "diaeresis"),
        accented(U'Ù', 'U', "grave"), accented(U'Ú', 'U', "acute"), accented(U'Û', 'U', "circumflex"),
        accented(U'Ü', 'U', "diaeresis"),
        accented(U'ý', 'y', "acute"), accented(U'ÿ', 'y', "diaeresis"), accented(U'Ý', 'Y', "acute"),
        spacing(U'´', "acute"), spacing(U'¨', "diaeresis"), spacing(U'¸', "cedilla"), spacing(U'¯', "macron"),
    };
    auto add = [&](char32_t c, std::vector<part> parts, int advance = 0) { r.push_back({c, std::move(parts), advance}); };

    // Letters of their own.
    add(U'ß', {own("4,0 4,15 5,18 6,20 8,21 11,21 13,20 14,18 14,16 13,14 11,13 9,13 | "
                   "11,13 14,11 15,9 15,5 14,2 12,0 9,0 7,1")},
        18);
    add(U'æ', {moved('a', 0, 0), moved('e', 12, 0)}, 30);
    add(U'Æ', {moved('A', 0, 0, 1), own("5,7 9,7"), moved('E', 5, 0)}, 24);
    add(U'ø', {moved('o', 0, 0), own("2,-1 17,15")});
    add(U'Ø', {moved('O', 0, 0), own("2,-1 20,22")});
    add(U'ð', {moved('o', 0, 0), own("15,11 15,14 13,17 10,20 8,21 | 7,15 14,20")});
    add(U'Ð', {moved('D', 2, 0), own("2,11 10,11")}, 23);
    add(U'þ', {moved('p', 0, 0, 2), own("4,21 4,-7")});
    add(U'Þ', {moved('P', 0, -5, 2), own("4,21 4,0")});
    add(U'µ', {moved('u', 0, 0), own("4,4 4,-7")});

    // Punctuation and signs.
    part question{'?'};
    question.turned = true;
    add(U'¿', {question});
    part exclamation{'!'};
    exclamation.turned = true;
    add(U'¡', {exclamation});
    add(U'«', {scaled('<', 0.4, 0, 3), scaled('<', 0.4, 6, 3)}, 16);
    add(U'»', {scaled('>', 0.4, 0, 3), scaled('>', 0.4, 6, 3)}, 16);
    add(U'£', {moved('f', 3, 0, 1), own("4,10 12,10 | 3,0 5,1 7,3 8,5 | 3,0 16,0")}, 18);
    add(U'€', {moved('C', 2, 0), own("1,13 14,13 | 1,9 13,9")}, 23);
    add(U'¢', {moved('c', 0, 0), own("10,17 8,-3")});
    add(U'¥', {moved('Y', 0, 0), own("4,8 14,8 | 4,4 14,4")});
    add(U'°', {own("4,21 6,21 8,19 8,17 6,15 4,15 2,17 2,19 4,21")}, 10);
    add(U'±', {part{'+', "", ~0u, 1, 0.8, 0, 4}, own("4,0 22,0")});
    add(U'·', {moved('.', 0, 7)});
    add(U'×', {part{'x', "", ~0u, 0.8, 0.8, 1, 3}}, 16);
    add(U'÷', {moved('-', 0, 0), moved('.', 8, 13), moved('.', 8, 3)});
    add(U'¬', {own("4,11 18,11 18,6")}, 22);
    add(U'¦', {own("4,25 4,12 | 4,6 4,-7")}, 8);
    add(U'§', {scaled('S', 0.55, 2, 10), scaled('S', 0.55, 2, -1)}, 15);
    add(U'©', {moved('O', 0, 0), scaled('c', 0.55, 6, 6)});
    add(U'®', {moved('O', 0, 0), scaled('R', 0.45, 7, 6)});
    add(U'ª', {scaled('a', 0.55, 0, 11), own("2,9 9,9")}, 12);
    add(U'º', {scaled('o', 0.55, 0, 11), own("2,9 9,9")}, 12);
    add(U'¹', {scaled('1', 0.5, 0, 11)}, 10);
    add(U'²', {scaled('2', 0.5, 0, 11)}, 10);
    add(U'³', {scaled('3', 0.5, 0, 11)}, 10);
    add(U'½', {scaled('1', 0.45, 0, 11), scaled('/', 0.6, 6, 4), scaled('2', 0.45, 13, 0)}, 23);
    add(U'¼', {scaled('1', 0.45, 0, 11), scaled('/', 0.6, 6, 4), scaled('4', 0.45, 13, 0)}, 23);
    add(U'¾', {scaled('3', 0.45, 0, 11), scaled('/', 0.6, 6, 4), scaled('4', 0.45, 13, 0)}, 23);
    return r;
}

glyph make(const recipe& r) {
    glyph out;
    for (std::size_t n = 0; n < r.parts.size(); ++n) {
        const part& p = r.parts[n];
        std::vector<std::vector<point>> strokes;
        int base_advance = 0;
        if (p.base) {
            const glyph& b = ascii_glyph(p.base);
            base_advance = b.advance;
            auto all = strokes_of(b);
            for (std::size_t i = 0; i < all.size(); ++i)
                if (p.keep >> i & 1) strokes.push_back(all[i]);
        } else {
            strokes = parse_strokes(p.strokes);
        }
        for (const auto& s : strokes) {
            if (!out.points.empty()) out.points.emplace_back(pen_up, 0);
            for (auto [x, y] : s) {
                if (p.turned) {
                    x = base_advance - x;
                    y = turned_top - y;
                }
                out.points.emplace_back(static_cast<int>(std::lround(x * p.sx + p.dx)),
                                        static_cast<int>(std::lround(y * p.sy + p.dy)));
            }
        }
        if (n == 0) out.advance = static_cast<int>(std::lround(base_advance * p.sx));
    }
    if (r.advance) out.advance = r.advance;
    return out;
}

// The glyphs above ASCII: SMALL's made from its own, TRIPLEX's empty.
bool add_code_page(std::vector<glyph>& gs, bool make_them) {
    std::vector<recipe> all = make_them ? recipes() : std::vector<recipe>{};
    bool ok = true;
    gs.resize(glyph_count);
    for (int b = 0x80; b < 0x100; ++b) {
        if (!make_them || !code_page::drawn_upper(static_cast<unsigned char>(b))) continue;
        char32_t c = code_page::unicode_of(static_cast<unsigned char>(b));
        bool found = false;
        for (const recipe& r : all)
            if (r.c == c) {
                gs[static_cast<std::size_t>(b - 32)] = make(r);
                found = true;
            }
        if (!found) {
            std::fprintf(stderr, "marvolan-fontgen: no glyph for U+%04X\n", static_cast<unsigned>(c));
            ok = false;
        }
    }
    return ok;
}

std::string label(int c) {
    if (c == '\\') return "backslash";
    if (c < 0x7F) return "'" + std::string(1, char(c)) + "'";
    char code[16];
    std::snprintf(code, sizeof code, "0x%02X U+%04X", c,
                  static_cast<unsigned>(code_page::unicode_of(static_cast<unsigned char>(c))));
    return code;
}

void emit(std::ostream& o, const std::string& name, const std::string& title, const std::vector<glyph>& gs,
          int unit_num, int unit_den, int capitals, int descender) {
    o << "static const stroke_point " << name << "_points[] = {\n";
    std::size_t first = 0;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    for (int c = 0; c < glyph_count; ++c) {
        const glyph& g = gs[static_cast<std::size_t>(c)];
        if (c < ascii_glyphs || !g.points.empty()) {
            o << "    // " << label(c + 32) << "\n    ";
            for (auto [x, y] : g.points) o << "{" << x << ", " << y << "}, ";
            o << "\n";
        }
        spans.emplace_back(first, g.points.size());
        first += g.points.size();
    }
    o << "    {0, 0}};\n\n";
    o << "static const stroke_glyph " << name << "_glyphs[" << glyph_count << "] = {\n";
    for (int c = 0; c < glyph_count; ++c)
        o << "    {" << spans[static_cast<std::size_t>(c)].first << ", " << spans[static_cast<std::size_t>(c)].second
          << ", " << gs[static_cast<std::size_t>(c)].advance << "},\n";
    o << "};\n\n";
    o << "const stroked_font " << name << "_font_data = {\"" << title << "\", " << unit_num << ", " << unit_den
      << ", " << capitals << ", " << descender << ", " << name << "_glyphs, " << name << "_points};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: marvolan-fontgen SMALL.jhf TRIPLEX.jhf OUT.cpp\n";
        return 2;
    }
    std::vector<glyph> small, triplex;
    if (!read_font(argv[1], small) || !read_font(argv[2], triplex)) {
        std::cerr << "marvolan-fontgen: cannot read the Hershey fonts\n";
        return 1;
    }
    const std::vector<glyph> small_ascii = small;  // what the made glyphs are made of
    ascii = &small_ascii;
    if (!add_code_page(small, true) || !add_code_page(triplex, false)) return 1;
    std::ostringstream o;
    o << "// Generated by marvolan-fontgen from the Hershey fonts. Do not edit.\n"
         "// The Hershey Fonts were originally created by Dr. A. V. Hershey while working\n"
         "// at the U. S. National Bureau of Standards.\n\n"
         "#include \"platform/font.h\"\n\n";
    // SMALL: Roman Simplex at a third (capitals 21 -> 7 font units).
    emit(o, "small", "SMALL", small, 1, 3, 7, -2);
    // TRIPLEX: Roman Triplex at its own size.
    emit(o, "triplex", "TRIPLEX", triplex, 1, 1, 24, -7);
    std::ofstream out(argv[3]);
    out << o.str();
    return out ? 0 : 1;
}

#include "tools/pack/game_text.h"

#include <cstdio>
#include <set>

#include "tools/pack/transliterate.h"

long next_code_point(std::string_view s, std::size_t& at) {
    unsigned char b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) {
        ++at;
        return b;
    }
    std::size_t extra = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    if (extra == 0 || s.size() - at <= extra) {
        ++at;
        return -1;
    }
    long c = extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    for (std::size_t i = 1; i <= extra; ++i) {
        unsigned char n = static_cast<unsigned char>(s[at + i]);
        if ((n & 0xC0) != 0x80) {
            ++at;
            return -1;
        }
        c = c << 6 | (n & 0x3F);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are not UTF-8.
    static const long least[] = {0, 0x80, 0x800, 0x10000};
    if (c < least[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++at;
        return -1;
    }
    at += extra + 1;
    return c;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string game_text(std::string_view utf8, int line, int column, const std::string& what,
                      std::vector<problem>& problems) {
    std::string out;
    bool line_break = false, invalid = false;
    std::set<long> undrawable;
    auto add = [&](char c) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) return;
        out += c;
    };
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t from = at;
        long c = next_code_point(utf8, at);
        if (c < 0) {
            if (!invalid) {
                char message[160];
                std::snprintf(message, sizeof message,
                              "invalid UTF-8 in %s (byte 0x%02X): the file must be saved as UTF-8", what.c_str(),
                              static_cast<unsigned char>(utf8[from]));
                problems.push_back({line, false, message, column});
            }
            invalid = true;
            add('?');
        } else if (c == '\n' || c == '\r') {
            // A CR LF pair is one break.
            if (c == '\r' && at < utf8.size() && utf8[at] == '\n') ++at;
            line_break = true;
            add(' ');
        } else if (c == '\t') {
            add(' ');
        } else if (c >= 32 && c <= 126) {
            add(static_cast<char>(c));
        } else if (const char* ascii = c > 126 ? ascii_form(static_cast<char32_t>(c)) : nullptr) {
            for (const char* p = ascii; *p; ++p) add(*p);
        } else {
            if (undrawable.insert(c).second) {
                char code[24];
                std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
                std::string shown = c >= 0xA0 ? " '" + std::string(utf8.substr(from, at - from)) + "'" : "";
                problems.push_back({line, false,
                                    std::string("character ") + code + shown + " in " + what +
                                        " cannot be drawn by the game's fonts and has no plain ASCII form",
                                    column});
            }
            add('?');
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (line_break)
        problems.push_back(
            {line, true, "line break in " + what + " made a space: the game wraps the text itself", column});
    return out;
}

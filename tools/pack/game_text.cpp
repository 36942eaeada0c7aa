// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "tools/pack/game_text.h"
#include "platform/font.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <set>

// `at` must be inside `s`. For 'é', bytes C3 A9, the lead byte gives 3 and one more byte to come;
// 3 << 6 | 0x29 is 0xE9, and `at` moves by 2.
long next_code_point(std::string_view s, std::size_t& at) {
    unsigned char b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) {
        ++at;
        return b;
    }
    // C0 and C1 could only start overlong forms, and F5 and up only values past U+10FFFF, so they
    // count as invalid lead bytes like a stray continuation byte.
    std::size_t extra = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    if (extra == 0 || s.size() - at <= extra) {
        ++at;
        return -1;
    }
    long c = extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    for (std::size_t i = 1; i <= extra; ++i) {
        unsigned char n = static_cast<unsigned char>(s[at + i]);
        if ((n & 0xC0) != 0x80) {
            // Moves by one byte, not by the length the lead byte promised: in C3 41 the C3 fails,
            // and the 'A' after it is still read on the next call.
            ++at;
            return -1;
        }
        c = c << 6 | (n & 0x3F);
    }
    // Overlong forms, surrogates and what lies past U+10FFFF are not UTF-8.
    static const long least[] = {0, 0x80, 0x800, 0x10000};
    // `least` is indexed by the number of extra bytes. E0 82 80 decodes to 0x80, below the 0x800
    // that three bytes must reach, so it is refused.
    if (c < least[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++at;
        return -1;
    }
    at += extra + 1;
    return c;
}

// Does not check `c`: a surrogate or a value past U+10FFFF would come out as bytes that
// next_code_point refuses. U+20AC gives E2 82 AC.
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

namespace {

// Compatibility forms first ('²' is a 2, '½' 1/2, 'ﬁ' fi), then Latin letters
// and punctuation to ASCII; what is invisible goes, and so do accents left
// on letters Latin-ASCII does not know.
icu::Transliterator* to_plain() {
    // Built at the first call and kept for the life of the program. If ICU cannot make it, the
    // null is kept too, and plain_form then returns its input unchanged.
    static std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            "NFKC; [:Default_Ignorable_Code_Point:] Remove; Latin-ASCII; NFD; [:Nonspacing_Mark:] Remove; NFC",
            UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return t.get();
}

// Tests the upper end only, so tabs and line breaks pass. Text with nothing else special skips
// ICU, and game_text deals with those characters itself.
bool ascii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > last_glyph) return false;
    return true;
}

}  // namespace

std::string plain_form(std::string_view utf8) {
    icu::Transliterator* t = to_plain();
    if (ascii(utf8) || !t) return std::string(utf8);
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    t->transliterate(s);
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string named_character(long c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
    // Characters with no visible shape are named by code alone, so that a message never prints
    // them raw: 7 gives "control character (U+0007)".
    if (c < 0xA0 && (c < first_glyph || c > last_glyph)) return std::string("control character (") + code + ")";
    std::string shown;
    append_utf8(shown, static_cast<char32_t>(c));
    return "'" + shown + "' (" + code + ")";
}

// Works in three steps: replace invalid bytes, transliterate, then reduce the result to drawable
// characters. A problem is reported but does not stop the work, so the caller gets usable text in
// any case.
std::string game_text(std::string_view utf8, int line, int column, const std::string& what,
                      std::vector<problem>& problems) {
    // Invalid UTF-8 first: the transliteration would hide it.
    std::string valid;
    bool invalid = false;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t from = at;
        if (next_code_point(utf8, at) >= 0) {
            valid.append(utf8.substr(from, at - from));
            continue;
        }
        // Only the first bad byte is reported, as a file in another encoding would otherwise flood
        // the list; each bad byte still becomes its own '?'.
        if (!invalid) {
            char message[160];
            std::snprintf(message, sizeof message,
                          "invalid UTF-8 in %s (byte 0x%02X): the file must be saved as UTF-8", what.c_str(),
                          static_cast<unsigned char>(utf8[from]));
            problems.push_back({line, false, message, column, reason::invalid_text});
        }
        invalid = true;
        valid += '?';
    }
    std::string plain = plain_form(valid);

    std::string out;
    bool line_break = false;
    std::set<long> undrawable;
    auto add = [&](char c) {
        // Dropping a space at the start or after another space is what keeps words one space
        // apart, whether it came from a space, a tab or a line break. At most one can be left at
        // the end, for the loop below to remove.
        if (c == ' ' && (out.empty() || out.back() == ' ')) return;
        out += c;
    };
    for (std::size_t at = 0; at < plain.size();) {
        long c = next_code_point(plain, at);
        if (c == '\n' || c == '\r') {
            // A CR LF pair is one break.
            if (c == '\r' && at < plain.size() && plain[at] == '\n') ++at;
            line_break = true;
            add(' ');
        } else if (c == '\t') {
            add(' ');
        } else if (c >= first_glyph && c <= last_glyph) {
            add(static_cast<char>(c));
        } else {
            // The set makes a character that occurs many times give one problem per text, while
            // each occurrence shows as '?'.
            if (undrawable.insert(c).second)
                problems.push_back({line, false,
                                    named_character(c) + " in " + what +
                                        " has no plain form that the game's fonts can draw",
                                    column, reason::undrawable});
            add('?');
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (line_break)
        problems.push_back(
            {line, true, "line break in " + what + " made a space: the game wraps the text itself", column});
    return out;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/text/game_text.h"
#include "platform/font.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

// Decodes UTF-8 and turns an author's text into text the game's fonts can draw, telling every
// change as a finding. game_text() repairs invalid bytes, composes accents, then takes one
// character at a time: kept, left out, written as a name, made plain, or replaced by '?'. A
// text_writer collects the output and remembers the current word for its messages. Findings that
// may repeat carry a group, and fold_text_findings() later merges them over the whole file by that
// group, so the group strings made here and read there must agree.
long next_code_point(std::string_view s, std::size_t& at) {
    unsigned char b = static_cast<unsigned char>(s[at]);
    if (b < 0x80) {
        ++at;
        return b;
    }
    // 0 marks a byte that cannot start a sequence: a continuation byte, C0, C1, or F5 and above.
    std::size_t extra = b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 0;
    // A sequence cut off by the end of the text is invalid too. Each failure moves on by one byte
    // only, so a loop always advances and a good character right after a broken one is still read:
    // E2 82 41 gives -1, -1 and then 'A'.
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
    // E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach, and is refused.
    if (c < least[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++at;
        return -1;
    }
    at += extra + 1;
    return c;
}

// The value is not checked: the caller passes a code point of at most 0x10FFFF. U+20AC comes out
// as E2 82 AC, its top 4 bits in the first byte and 6 in each of the others.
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

// Being in the code page is not enough, the font must draw the byte as well. The -1 of an invalid
// byte is refused here, so callers may pass it on unchecked.
bool game_character(long c) {
    if (c < 0 || c > 0xFFFF) return false;
    int b = code_page::byte_of(static_cast<char32_t>(c));
    return b >= 0 && drawable(static_cast<unsigned char>(b));
}

// Gives one byte for each code point, so the length equals characters_in(). Invalid bytes and
// characters outside the code page become '?'.
std::string game_bytes(std::string_view utf8) {
    std::string out;
    for (std::size_t at = 0; at < utf8.size();) {
        long c = next_code_point(utf8, at);
        int b = c >= 0 && c <= 0xFFFF ? code_page::byte_of(static_cast<char32_t>(c)) : -1;
        out += b >= 0 ? static_cast<char>(b) : '?';
    }
    return out;
}

std::string utf8_of_game_bytes(std::string_view bytes) {
    std::string out;
    for (char b : bytes) append_utf8(out, code_page::unicode_of(static_cast<unsigned char>(b)));
    return out;
}

// Each byte of invalid UTF-8 counts as one character, as next_code_point() steps over it.
std::size_t characters_in(std::string_view utf8) {
    std::size_t n = 0;
    for (std::size_t at = 0; at < utf8.size(); ++n) next_code_point(utf8, at);
    return n;
}

namespace {

// What is not a game character: compatibility forms first ('ﬁ' is fi, a
// no-break space a space), then Latin letters and punctuation to ASCII; what
// is invisible goes, and so do accents left on letters Latin-ASCII does not
// know.
icu::Transliterator* to_plain() {
    // Built on the first call and kept. If ICU cannot build it, the null is kept too, and
    // plain_form() then gives texts back unchanged.
    static std::unique_ptr<icu::Transliterator> t = [] {
        UErrorCode status = U_ZERO_ERROR;
        // The order matters: NFD parts accents from their letters, without which the following
        // Remove would miss an accent inside a composed letter, and NFC puts together what is
        // left.
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            "NFKC; [:Default_Ignorable_Code_Point:] Remove; Latin-ASCII; NFD; [:Nonspacing_Mark:] Remove; NFC",
            UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return t.get();
}

bool ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::UnicodeString unicode(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

// Gives the composed form, or with `compatibility` also the plain letters of ligatures and wide
// forms. ASCII is the same in both and returns early; when ICU fails, the text comes back as it
// was.
std::string normal(const std::string& utf8, bool compatibility) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n =
        compatibility ? icu::Normalizer2::getNFKCInstance(status) : icu::Normalizer2::getNFCInstance(status);
    if (ascii(utf8) || U_FAILURE(status)) return utf8;
    icu::UnicodeString s = n->normalize(unicode(utf8), status);
    if (U_FAILURE(status)) return utf8;
    std::string out;
    s.toUTF8String(out);
    return out;
}

// True for an empty string, so a character whose plain form is nothing passes as made plain and
// simply goes.
bool all_game_characters(const std::string& s) {
    for (std::size_t at = 0; at < s.size();)
        if (!game_character(next_code_point(s, at))) return false;
    return true;
}

// The script of a letter the fonts cannot draw at all ("Greek"), or "".
std::string script_of(long c) {
    // Common and Inherited cover signs and marks that belong to no one script; for them "" is
    // returned, and tell_undrawable() tells them character by character.
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    if (U_FAILURE(status) || script == USCRIPT_LATIN || script == USCRIPT_COMMON || script == USCRIPT_INHERITED ||
        script == USCRIPT_UNKNOWN)
        return "";
    return uscript_getName(script);
}

// A letter of the author's language, or an accent on one.
bool letter(long c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0; }

// At least four digits: U+03C0, U+1F600.
std::string code_of(long c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04lX", static_cast<unsigned long>(c));
    return code;
}

// Emoji and other pictographs, with the joiners and selectors that build them.
bool pictograph(long c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) ||
           (c >= 0x1F1E6 && c <= 0x1F1FF) || (c >= 0xE0020 && c <= 0xE007F) || c == 0x200D || c == 0xFE0F ||
           c == 0x20E3 || c == 0x2122 || c == 0x2139 || (c >= 0x2194 && c <= 0x21AA) || (c >= 0x231A && c <= 0x23FF) ||
           c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

// The name of a Greek letter, as a sign is read aloud: "pi", "Omega"; "" for another.
std::string greek_name(long c) {
    // Indexed by distance from alpha. Sigma stands twice because the small letters have a final
    // form, U+03C2, before U+03C3; the capitals have a gap there, U+03A2, which is ruled out
    // below. U+03A9 is 24 past U+0391 and gives "Omega". Accented Greek letters lie outside both
    // ranges and give "".
    static const char* const names[] = {"alpha", "beta", "gamma",   "delta", "epsilon", "zeta",    "eta", "theta",
                                        "iota",  "kappa", "lambda", "mu",    "nu",      "xi",      "omicron", "pi",
                                        "rho",   "sigma", "sigma",  "tau",   "upsilon", "phi",     "chi", "psi",
                                        "omega"};
    bool capital = c >= 0x391 && c <= 0x3A9 && c != 0x3A2;
    long first = capital ? 0x391 : 0x3B1;
    if (!capital && (c < 0x3B1 || c > 0x3C9)) return "";
    std::string name = names[c - first];
    if (capital) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

constexpr const char* made_plain_group = "made plain";
// Beginnings of group keys, completed by a code or a script name: "letter U+0142", "script Greek".
// Folding recognizes a letter by the first and cuts the second off to get the script's name back.
const std::string letter_group = "letter ", script_group = "script ";

}  // namespace

// ASCII is returned as it is, and so is any text when there is no transliterator. game_text()
// takes an unchanged character as one without a plain form.
std::string plain_form(std::string_view utf8) {
    icu::Transliterator* t = to_plain();
    if (ascii(utf8) || !t) return std::string(utf8);
    icu::UnicodeString s = unicode(utf8);
    // German low quotes open a quotation: '"' and '\'', not Latin-ASCII's ",,".
    s.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x201E)), icu::UnicodeString(static_cast<UChar32>(0x201C)));
    s.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x201A)), icu::UnicodeString(static_cast<UChar32>(0x2018)));
    t->transliterate(s);
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::string named_character(long c) {
    std::string code = code_of(c);
    // Control characters are named by code alone, since printing them could disturb the terminal
    // or the line: U+0085 gives "control character (U+0085)".
    if (c < 0xA0 && (c < first_glyph || c > 126)) return "control character (" + code + ")";
    std::string shown;
    append_utf8(shown, static_cast<char32_t>(c));
    return "'" + shown + "' (" + code + ")";
}

namespace {

// The text with each byte that is not UTF-8 as '?', the first told as an
// error: the transliteration would hide them.
std::string valid_utf8(std::string_view utf8, int line, int column, const std::string& what,
                       std::vector<problem>& problems) {
    std::string valid;
    bool invalid = false;
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t from = at;
        // A good character is copied by its bytes, from where it began to where decoding stopped.
        if (next_code_point(utf8, at) >= 0) {
            valid.append(utf8.substr(from, at - from));
            continue;
        }
        // Only the first bad byte is told, but each one becomes a '?'.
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
    return valid;
}

// The word without the punctuation around it.
std::string bare(std::string w) {
    while (!w.empty() && std::ispunct(static_cast<unsigned char>(w.back()))) w.pop_back();
    // The end has been trimmed already, so "(word)," gives "word", and a word of nothing but
    // punctuation gives "".
    std::size_t lead = 0;
    while (lead < w.size() && std::ispunct(static_cast<unsigned char>(w[lead]))) ++lead;
    return w.substr(lead);
}

// Game text as it is written out, with single spaces between words; as each
// word ends, each letter made plain in it is told.
struct text_writer {
    // The place given to every finding of this text.
    int line, column;
    std::vector<problem>& problems;
    // The text so far, never starting with a space and never holding two in a row.
    std::string out = {};
    std::string word = {}, shown = {};                       // the word being read, as written and as shown
    // Each letter with its plain form, in order and with repeats, which end_word() passes over.
    std::vector<std::pair<long, std::string>> changed = {};  // its letters made plain

    // Called at each space and once more at the end of the text. A letter is told once a word,
    // however often the word has it, which lets folding give the number of findings as a number of
    // words.
    void end_word() {
        std::set<long> told;
        word = bare(word);
        shown = bare(shown);
        for (const auto& [c, plain] : changed) {
            if (!told.insert(c).second) continue;
            problem p{line, true,
                      named_character(c) + " is not among the game's letters and is shown as " +
                          (plain.empty() ? std::string("nothing") : "'" + plain + "'") + ": '" + word +
                          "' becomes '" + shown + "'",
                      column};
            // The same key for this letter in every text of the file.
            p.group = letter_group + code_of(c);
            problems.push_back(p);
        }
        word.clear();
        shown.clear();
        changed.clear();
    }

    // Takes what is to be shown. The word as the author wrote it is filled in by game_text(),
    // because by now the two may differ. A space inside a plain form ends the word like any other.
    void add(const std::string& s) {
        for (char c : s) {
            if (c != ' ') {
                out += c;
                shown += c;
                continue;
            }
            end_word();
            // Drops spaces at the start and all but the first of a run; game_text() trims the one
            // that may be left at the end.
            if (!out.empty() && out.back() != ' ') out += ' ';
        }
    }
};

// A character the fonts cannot draw and that has no plain form: an error
// once a script, or once a character of none.
void tell_undrawable(long c, const text_writer& w, const std::string& what, std::set<long>& undrawable,
                     std::set<std::string>& scripts) {
    // The two sets belong to one call of game_text(), so a script is told once a text; the group
    // then lets folding merge it over the file.
    if (std::string script = script_of(c); !script.empty()) {
        if (scripts.insert(script).second) {
            problem p{w.line, false,
                      script + " letters (" + named_character(c) + ") in " + what +
                          ": the game's fonts draw Latin letters only",
                      w.column, reason::undrawable};
            p.group = script_group + script;
            w.problems.push_back(p);
        }
    } else if (undrawable.insert(c).second) {
        // Has no group, so folding keeps each of these as it is.
        w.problems.push_back({w.line, false,
                              named_character(c) + " in " + what + " has no plain form that the game's fonts can draw",
                              w.column, reason::undrawable});
    }
}

}  // namespace

// Returns the text in UTF-8, with single spaces and without any at either end. Findings are added
// to `problems` and never stop the work: what cannot be drawn becomes '?', so the caller always
// gets a text back.
std::string game_text(std::string_view utf8, int line, int column, const std::string& what,
                      std::vector<problem>& problems) {
    // Invalid bytes go first, so everything below reads valid UTF-8. Composing then joins a letter
    // and a separate accent, 'e' and U+0301 into 'é', which the code page may have where it lacks
    // the bare accent.
    const std::string text = normal(valid_utf8(utf8, line, column, what, problems), false);
    text_writer w{line, column, problems};
    // A Greek letter alone among Latin text is a sign (π, λ, Ω): written as
    // its name. Two together are Greek words, which the fonts cannot draw.
    bool latin = false, greek_words = false;
    // Looks over the whole text first, because whether a Greek letter is a sign depends on what
    // comes after it too. In "Area = πr²" the letter stands alone beside Latin ones and is a sign;
    // in "λόγος" the γ and ο touch, so these are Greek words. A text without a Latin letter has no
    // signs.
    for (std::size_t at = 0, was_greek = 0; at < text.size();) {
        long c = next_code_point(text, at);
        latin = latin || (c < 128 && std::isalpha(static_cast<int>(c)));
        bool greek = !greek_name(c).empty();
        greek_words = greek_words || (greek && was_greek);
        was_greek = greek;
    }
    bool name_signs = latin && !greek_words;
    bool line_break = false;
    int made_plain = 0;
    std::set<long> undrawable;
    std::set<std::string> scripts;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t from = at;
        long c = next_code_point(text, at);
        const std::string written(text.substr(from, at - from));
        if (c == '\n' || c == '\r') {
            // A CR LF pair is one break.
            if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
            line_break = true;
            w.add(" ");
            continue;
        }
        if (c == '\t' || c == ' ') {
            w.add(" ");
            continue;
        }
        // Added before the cases below, so that a message quotes the word as written even where
        // the character is changed or left out.
        w.word += written;
        // Comes before the tests for pictures and signs: whatever the game can draw stays, even if
        // it is in one of their ranges.
        if (game_character(c)) {
            w.add(written);
            continue;
        }
        if (pictograph(c)) {
            // Joiners, selectors and tags go without a word, as they only build the picture beside
            // them: two figures linked by U+200D give two findings, not three.
            if (c != 0x200D && c != 0xFE0F && c != 0x20E3 && !(c >= 0xE0020 && c <= 0xE007F)) {
                problem p{line, true, named_character(c) + " left out of " + what + ": the game's fonts draw no pictures",
                          column};
                p.group = "picture";
                problems.push_back(p);
            }
            continue;
        }
        if (std::string name = greek_name(c); !name.empty() && name_signs) {
            problem p{line, true, named_character(c) + ", a Greek letter used as a sign, written as '" + name + "'",
                      column};
            // The key holds the code, so each sign is merged only with its own kind.
            p.group = "sign " + code_of(c);
            problems.push_back(p);
            w.add(name);
            continue;
        }
        std::string plain = plain_form(written);
        // The plain form must differ and be drawable throughout. An empty one passes, which is how
        // a zero-width space that the game cannot draw disappears.
        if (plain != written && all_game_characters(plain)) {
            // Counts characters, told as a total. A letter gets a finding of its own only if more
            // than its compatibility form changed: 'ł' to 'l' does, 'ﬁ' to "fi" does not.
            ++made_plain;
            // A ligature or a wide form made plain keeps its letters.
            if (letter(c) && plain != normal(written, true)) w.changed.push_back({c, plain});
            w.add(plain);
            continue;
        }
        tell_undrawable(c, w, what, undrawable, scripts);
        // Keeps the character's place in the text.
        w.add("?");
    }
    // No space follows the last word, so its changed letters are told here.
    w.end_word();
    std::string out = std::move(w.out);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // One finding a text, however many breaks it has.
    if (line_break)
        problems.push_back(
            {line, true, "line break in " + what + " made a space: the game wraps the text itself", column});
    // Carries only a number and has no words to print. fold_text_findings() adds it up and takes
    // it out, so it must run before findings are shown.
    if (made_plain > 0) {
        problem p{line, true, "", column};
        p.group = made_plain_group;
        p.count = made_plain;
        problems.push_back(p);
    }
    return out;
}

// Merges findings of the same group into the first of them and returns how many characters were
// made plain. The others keep their order. To be called once on a list: the groups stay set, so a
// second call would add the counts to the texts again.
int fold_text_findings(std::vector<problem>& problems) {
    int made_plain = 0;
    // Holds an index and not a pointer, since `kept` may move its elements as it grows.
    std::map<std::string, std::size_t> first;  // by group, where its finding is kept
    std::map<std::string, int> counts;
    std::vector<problem> kept;
    for (problem& p : problems) {
        if (p.group.empty()) {
            kept.push_back(std::move(p));
            continue;
        }
        if (p.group == made_plain_group) {
            made_plain += p.count;
            continue;
        }
        // A finding whose count was not set stands for one.
        counts[p.group] += std::max(p.count, 1);
        // The first of a group keeps its line and text; later ones are only counted.
        if (first.emplace(p.group, kept.size()).second) kept.push_back(std::move(p));
    }
    for (const auto& [group, at] : first) {
        problem& p = kept[at];
        int n = counts[group];
        if (group.compare(0, letter_group.size(), letter_group) == 0) {
            // Three words with the same letter read "(3 words of the file changed so)" after the
            // first word's message.
            p.text += " (" + std::to_string(n) + (n == 1 ? " word" : " words") + " of the file changed so)";
        } else if (p.skipped) {
            // One warning for the script, in place of one a question.
            std::string script = group.substr(script_group.size());
            // Replaces the text, which named a single place: "Greek letters in 3 questions, left
            // out: ...".
            p.text = script + " letters in " + std::to_string(n) + (n == 1 ? " question" : " questions") +
                     ", left out: the game's fonts draw Latin letters only";
        } else if (n > 1) {
            p.text += " (" + std::to_string(n) + " texts)";
        }
        // The finding now stands for the whole group.
        p.count = n;
    }
    problems = std::move(kept);
    return made_plain;
}

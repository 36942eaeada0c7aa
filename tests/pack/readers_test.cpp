// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The pack tool's readers, one at a time: imported text made game text, HTML
// character references, the JSON reader, the CSV records and the encodings of
// Open Trivia DB.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/checks/playable.h"
#include "pack/readers/csv.h"
#include "pack/readers/json.h"
#include "pack/readers/opentdb.h"
#include "pack/text/game_text.h"
#include "pack/text/html_text.h"

// Feeds tables of short inputs straight to the reader functions, in this process, and compares the
// text they return, the findings they add and the places they name. Text passes through html_text
// or decode_field to lose its encoding, and through game_text to become what the fonts can draw.
// Findings gather in a vector that the caller owns, and fold_text_findings later merges those of a
// whole file.
TEST(game_text, keeps_the_code_page_and_makes_the_rest_plain) {
    struct {
        const char* in;
        const char* out;
        std::vector<std::string> problems;  // "error" or "warning", in order; findings told once a file aside
    } cases[] = {
        {"plain text", "plain text", {}},
        {"  spaced \t out  ", "spaced out", {}},
        {"caf\u00e9 cr\u00e8me br\u00fbl\u00e9e", "caf\u00e9 cr\u00e8me br\u00fbl\u00e9e", {}},
        {"e\u0301 and n\u0303, decomposed", "\u00e9 and \u00f1, decomposed", {}},  // NFC
        {"\u00bf\u00a1 \u00ab\u00bb \u00a3\u20ac \u00b0\u00b1\u00b2\u00bd \u00b5\u00d7\u00f7 \u00a9\u00ae",
         "\u00bf\u00a1 \u00ab\u00bb \u00a3\u20ac \u00b0\u00b1\u00b2\u00bd \u00b5\u00d7\u00f7 \u00a9\u00ae",
         {}},
        {"\u201cquoted\u201d \u2018single\u2019 \u2013 dash \u2014 dash\u2026 \u201egerman\u201c \u201aone\u2018",
         "\"quoted\" 'single' - dash - dash... \"german\" 'one'",
         {}},
        {"Erd\u0151s \u0141\u00f3d\u017a \u0152uvre", "Erdos L\u00f3dz OEuvre", {"warning", "warning", "warning", "warning"}},
        {"non\u00a0breaking, soft\u00adhyphen, zero\u200bwidth, \ufb01ne", "non breaking, softhyphen, zerowidth, fine",
         {}},
        {"two\nlines", "two lines", {"warning"}},
        {"two\r\nlines\rand more", "two lines and more", {"warning"}},
        {"\u221e and \u2603", "? and", {"error", "warning"}},  // a picture left out
        {"\u221e\u221e", "??", {"error"}},  // each character once
        {"\u03c0 and \u4e2d", "pi and ?", {"warning", "error"}},  // a sign named; Han cannot be drawn
        {"\u03a9 is the unit, 2\u03c0r the length, 5 \u03bcF", "Omega is the unit, 2pir the length, 5 muF",
         {"warning", "warning", "warning"}},
        {"\u03bb and \u03bc\u03bd", "? and ??", {"error"}},  // Greek words: no signs among them
        {"\u03c0", "?", {"error"}},                          // no Latin text around it
        {"Which planet? \U0001F680\U0001F468\u200d\U0001F680 Mars\u2764\ufe0f", "Which planet? Mars",
         {"warning", "warning", "warning", "warning"}},  // told once a file
        {"\u0391\u03b8\u03ae\u03bd\u03b1", "?????", {"error"}},
        {"bell\x07", "bell?", {"error"}},
        {"caf\xe9", "caf?", {"error"}},           // Latin-1
        {"\xc0\x80", "??", {"error"}},            // an overlong NUL
        {"\xed\xa0\x80", "???", {"error"}},       // a surrogate
        {"\xf4\x90\x80\x80", "????", {"error"}},  // past U+10FFFF
        {"cut \xe2\x80", "cut ??", {"error"}},    // a sequence cut short
        {"", "", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::vector<problem> problems;
        // 7 and 0 are the line and column of the text in its source. game_text doesn't work them
        // out but stamps them on its findings.
        EXPECT_EQ(game_text(c.in, 7, 0, "the question", problems), c.out);
        std::vector<std::string> kinds;
        for (const problem& p : problems) {
            // Findings of this group are not counted, so a case with an empty list may still have
            // added some; there the text alone is compared.
            if (p.group == "made plain") continue;
            kinds.push_back(p.warning ? "warning" : "error");
            EXPECT_EQ(p.line, 7);
        }
        // The kinds count findings, not question marks: the five Greek letters become five marks
        // with one error, and so do the four bytes past U+10FFFF.
        EXPECT_EQ(kinds, c.problems);
    }
    std::vector<problem> problems;
    game_text("\u221e", 3, 9, "the second wrong answer", problems);
    ASSERT_EQ(problems.size(), 1u);
    // The column given comes back unchanged, and the words given for the place are set into the
    // message.
    EXPECT_EQ(problems[0].column, 9);
    EXPECT_EQ(problems[0].text,
              "'\u221e' (U+221E) in the second wrong answer has no plain form that the game's fonts can draw");
}

TEST(game_text, tells_each_letter_made_plain_and_each_script_once_a_file) {
    std::vector<problem> problems;
    // Hungarian and Polish letters outside the code page, twice and once; a quote mark made plain.
    game_text("Erd\u0151s P\u00e1l", 2, 0, "the question", problems);
    game_text("Erd\u0151s is not Erd\u0151", 3, 0, "the correct answer", problems);
    game_text("\u0141\u00f3d\u017a \u201cmiasto\u201d", 4, 0, "the first wrong answer", problems);
    // Greek in two questions, as the importers leave them: skipped, one warning each.
    for (int line : {10, 20}) {
        // A vector for each text keeps its single error apart, so that it can be turned into a
        // warning that the question was skipped before it joins the rest.
        std::vector<problem> found;
        game_text("\u0393\u03b5\u03b9\u03ac", line, 5, "the question", found);
        ASSERT_EQ(found.size(), 1u);
        problem s = skipped(line, 5, found[0].why, found[0].text);
        s.group = found[0].group;
        problems.push_back(s);
    }
    // The result counts characters, while the vector itself is folded in place. The á and ó are in
    // the code page and don't count.
    EXPECT_EQ(fold_text_findings(problems), 7);  // ő three times, Ł, ź and two quotes
    std::vector<std::string> told;
    for (const problem& p : problems)
        told.push_back(std::to_string(p.line) + (p.warning ? " warning: " : " error: ") + p.text);
    EXPECT_EQ(told, (std::vector<std::string>{
                        "2 warning: '\u0151' (U+0151) is not among the game's letters and is shown as 'o': "
                        "'Erd\u0151s' becomes 'Erdos' (3 words of the file changed so)",
                        "4 warning: '\u0141' (U+0141) is not among the game's letters and is shown as 'L': "
                        "'\u0141\u00f3d\u017a' becomes 'L\u00f3dz' (1 word of the file changed so)",
                        "4 warning: '\u017a' (U+017A) is not among the game's letters and is shown as 'z': "
                        "'\u0141\u00f3d\u017a' becomes 'L\u00f3dz' (1 word of the file changed so)",
                        "10 warning: Greek letters in 2 questions, left out: the game's fonts draw Latin letters only",
                    }));
    // The summary runs after the folding and still says 2, so the merged warning has to keep the
    // number of questions it stands for.
    EXPECT_EQ(skipped_summary(problems), "2 skipped: 2 a character with no plain form");
}

// Unknown references stay in the text as written and are listed once each, in order: &bogus; twice
// and &nope; give two entries. Tags such as p and br leave spaces, b and sub leave nothing, and
// script and style go with their contents. Runs of spaces stay here; game_text is what narrows
// them to one.
TEST(html_text, decodes_references_and_drops_tags) {
    struct {
        const char* in;
        const char* out;
        std::vector<std::string> unknown;
    } cases[] = {
        {"&quot;Fe&quot; &amp; &#039;Cu&#039;", "\"Fe\" & 'Cu'", {}},
        {"Fr&eacute;d&eacute;ric H&auml;ndel &szlig; &AElig;", "Fr\u00e9d\u00e9ric H\u00e4ndel \u00df \u00c6", {}},
        {"&#8230; &#x2019; &#X41; &hellip; &rsquo;", "\u2026 \u2019 A \u2026 \u2019", {}},
        {"&amp;amp;", "&amp;", {}},  // decoded once
        {"AT&T &c & ; &;", "AT&T &c & ; &;", {}},
        {"<p>Which is <b>bold</b>?</p><p>Two<br>lines</p>", " Which is bold?  Two  lines ", {}},
        {"H<sub>2</sub>O<script>alert(1)</script><style>p{}</style>", "H2O", {}},
        {"no markup at all", "no markup at all", {}},
        {"&bogus; &bogus; &nope;", "&bogus; &bogus; &nope;", {"&bogus;", "&nope;"}},
        {"&", "&", {}},
        {"&lt;ol&gt;", "<ol>", {}},       // an escaped tag is text
        {"<ol>", "<ol>", {}},             // and so is a text of nothing but a tag
        {"<p><br></p>", "<p><br></p>", {}},
        {"<b>Bold</b> <ol>", "Bold   ", {}},  // markup around text goes
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::vector<std::string> unknown;
        EXPECT_EQ(html_text(c.in, unknown), c.out);
        EXPECT_EQ(unknown, c.unknown);
    }
}

TEST(json, reads_values_with_their_places) {
    json::value v;
    json::error e;
    ASSERT_TRUE(
        json::parse("\xEF\xBB\xBF{\"a\": [1, -2.5e1, true, null],\n  \"s\": \"x\\\"\\n\\u00e9\\ud83d\\ude00\"}", v, e))
        << e.text;
    ASSERT_EQ(v.kind, json::value::object);
    const json::value* a = v.get("a");
    // The assertion ends the test on a missing or short array, so the items below can be indexed.
    ASSERT_TRUE(a && a->kind == json::value::array && a->items.size() == 4);
    EXPECT_EQ(a->items[1].n, -25);
    EXPECT_TRUE(a->items[2].b);
    EXPECT_EQ(a->items[3].kind, json::value::null);
    const json::value* s = v.get("s");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->s, "x\"\n\u00e9\U0001F600");
    EXPECT_EQ(s->line, 2);
    // A value's place is its first character, counted from 1: two spaces, the name \"s\" in
    // columns 3 to 5, the colon and a space put the opening quote in column 8.
    EXPECT_EQ(s->column, 8);
    EXPECT_EQ(v.get("missing"), nullptr);
}

TEST(json, refuses_what_is_not_json_and_says_where) {
    struct {
        std::string in;
        int line, column;
    } cases[] = {
        {"", 1, 1},          {"[1,\n2,]", 2, 3},    {"{\"a\" 1}", 1, 6},     {"{a: 1}", 1, 2},
        {"[01]", 1, 3},      {"[1.]", 1, 4},        {"[-]", 1, 3},           {"\"\\x\"", 1, 3},
        {"\"\\u12\"", 1, 6}, {"\"\\udc00\"", 1, 7}, {"\"tab\there\"", 1, 5}, {"[tru]", 1, 5},
        {"[] x", 1, 4},      {"\"\xff\"", 1, 2},     {"{\n \"n\": 1e400}", 2, 7},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        json::value v;
        json::error e;
        EXPECT_FALSE(json::parse(c.in, v, e));
        EXPECT_FALSE(e.text.empty());
        EXPECT_EQ(e.line, c.line);
        // A number out of range is placed at its start, since no single digit is wrong: 1e400 on
        // the second line begins in column 7.
        EXPECT_EQ(e.column, c.column);
    }
}

TEST(json, a_number_too_large_is_an_error_not_infinity) {
    json::value v;
    json::error e;
    EXPECT_FALSE(json::parse("[1e400]", v, e));
    EXPECT_EQ(e.text, "number overflow parsing '1e400'");
    // 1e308 still fits a double and 1e400 does not. The last number is 2^64 - 1, beyond a signed
    // 64-bit integer, and is read all the same. v and e come from the failed parse, so nothing of
    // it may remain in the result.
    ASSERT_TRUE(json::parse("[1e308, -1e308, 18446744073709551615]", v, e)) << e.text;
    EXPECT_EQ(v.items[0].n, 1e308);
    EXPECT_EQ(v.items[0].column, 2);
    EXPECT_EQ(v.items[2].column, 17);
}

// Tries the limit from both sides: max_depth brackets are read, and one more is refused at that
// very bracket, which on a single line is column max_depth + 1.
TEST(json, nesting_is_bounded) {
    json::value v;
    json::error e;
    std::string deep = std::string(json::max_depth, '[') + std::string(json::max_depth, ']');
    EXPECT_TRUE(json::parse(deep, v, e)) << e.text;
    std::string deeper = std::string(json::max_depth + 1, '[') + std::string(json::max_depth + 1, ']');
    EXPECT_FALSE(json::parse(deeper, v, e));
    EXPECT_EQ(e.column, json::max_depth + 1);
    // 1,048,576 open brackets: a parser that called itself for each without a limit could run out
    // of stack here instead of returning false.
    EXPECT_FALSE(json::parse(std::string(1 << 20, '['), v, e));
}

TEST(csv, reads_records_as_rfc_4180_has_them) {
    struct {
        const char* what;
        std::string in;
        std::vector<std::vector<std::string>> records;
        std::vector<int> lines;  // of each record's first field
        // Left out, it is 0. The two cases with a problem still list their records: the reader
        // tells the fault and keeps what it read.
        int problems = 0;
    } cases[] = {
        {"plain", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"CR LF, no final line end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"a byte order mark",
         "\xEF\xBB\xBF"
         "a,b\n",
         {{"a", "b"}},
         {1}},
        {"quoted commas and quotes", "\"a,b\",\"say \"\"hi\"\"\"\n", {{"a,b", "say \"hi\""}}, {1}},
        {"line breaks in quotes", "\"one\r\ntwo\",x\ny,z\n", {{"one\r\ntwo", "x"}, {"y", "z"}}, {1, 3}},
        {"empty fields", ",,\n\"\",a,\n", {{"", "", ""}, {"", "a", ""}}, {1, 2}},
        {"an empty line", "a\n\nb\n", {{"a"}, {""}, {"b"}}, {1, 2, 3}},
        {"a lone CR ends a record", "a\rb\n", {{"a"}, {"b"}}, {1, 2}},
        {"a trailing comma at the end", "a,", {{"a", ""}}, {1}},
        {"text after a closing quote", "\"a\"b,c\n", {{"ab", "c"}}, {1}, 1},
        {"a quote never closed", "a,\"b\nc", {{"a", "b\nc"}}, {1}, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<problem> problems;
        std::vector<std::vector<csv_field>> records = read_csv(c.in, problems);
        std::vector<std::vector<std::string>> texts;
        std::vector<int> lines;
        for (const auto& r : records) {
            texts.emplace_back();
            for (const csv_field& f : r) texts.back().push_back(f.text);
            // front needs a record with at least one field. An empty line meets that, being a
            // record of one empty field.
            lines.push_back(r.front().line);
        }
        EXPECT_EQ(texts, c.records);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(static_cast<int>(problems.size()), c.problems);
    }
}

// The encoding is judged from all the fields together. \"multiple\", \"easy\" and \"abcd\" could
// each pass for base64 by length and letters, but the six letters of \"Austen\" cannot. A space
// written %20 tells url3986 from legacy, which writes +. A % without two hex digits after it is
// plain text, and no fields at all give html.
TEST(opentdb, tells_its_encodings_apart) {
    struct {
        std::vector<std::string> fields;
        const char* encoding;
    } cases[] = {
        {{"multiple", "easy", "Who wrote &quot;Emma&quot;?", "Austen"}, "html"},
        {{"bXVsdGlwbGU=", "ZWFzeQ==", "V2hvIHdyb3RlICJFbW1hIj8=", "QXVzdGVu"}, "base64"},
        // Plain words that happen to be valid base64 are not taken for it.
        {{"multiple", "easy", "abcd", "Austen"}, "html"},
        {{"multiple", "easy", "Who%20wrote%20%22Emma%22%3F", "Austen"}, "url3986"},
        {{"multiple", "easy", "Who+wrote+%22Emma%22%3F", "Austen"}, "legacy"},
        {{"multiple", "easy", "Who wrote 100%?", "Austen"}, "html"},
        {{}, "html"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.encoding);
        EXPECT_EQ(detect_encoding(c.fields), c.encoding);
    }
    std::string out;
    // The bytes decoded are Caf, C3 and A9, which is é in UTF-8. The next one but one holds a bare
    // E9 and fails, since the result has to be UTF-8.
    EXPECT_TRUE(decode_field("Q2Fmw6k=", "base64", out));
    EXPECT_EQ(out, "Caf\u00e9");
    EXPECT_FALSE(decode_field("Q2Fm6Q==", "base64", out));  // Latin-1 inside
    // Three characters are no whole group of four, and in the next line the padding stands before
    // the end.
    EXPECT_FALSE(decode_field("abc", "base64", out));
    EXPECT_FALSE(decode_field("a=bc", "base64", out));
    EXPECT_TRUE(decode_field("Caf%C3%A9", "url3986", out));
    EXPECT_EQ(out, "Caf\u00e9");
    // In turn: a % with nothing after it, a digit that is not hex, and a bare space, which this
    // encoding would have written as %20.
    EXPECT_FALSE(decode_field("100%", "url3986", out));
    EXPECT_FALSE(decode_field("%G1", "url3986", out));
    EXPECT_FALSE(decode_field("a b", "url3986", out));
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "quiz/open_text.h"
#include "quiz/question_bank.h"
#include "quiz/text_stream.h"
#include "quiz_files.h"

using namespace quiz_files;

namespace {

// Follows question text from its scrambled bytes to the loaded stage: first the character scheme,
// then line reading, then load_stage() on files written by the helpers. The stage tests work on
// shared globals: question_stream, the line buffer t, and the questions in qs with their count
// qs_in_stage. The first line must be in t before load_stage() is called, and each call leaves the
// next stage's first line there, still scrambled. Expected texts are plain, so most comparisons go
// through scrambled() or this function.
std::string descrambled(std::string stored) {
    std::vector<char> buffer(stored.begin(), stored.end());
    buffer.push_back('\0');
    open_text(buffer.data());
    return buffer.data();
}

// The text one read gave, together with the stream's state just after it. The last line of a file
// without a line break must still count as good.
struct read_result {
    std::string line;
    bool good;
};

// Does exactly the given number of reads, past the end of the file if asked, so that repeated
// failures can be checked too.
std::vector<read_result> read_all(const std::string& bytes, int reads) {
    std::string path = temp_path("lines");
    write_file(path, bytes);
    text_stream s;
    s.open(path.c_str());
    std::vector<read_result> out;
    char buffer[max_line + 1];
    for (int i = 0; i < reads; ++i) {
        // Filled with a visible letter before each read, so that a missing terminator or text left
        // from the read before would show up in the result.
        std::memset(buffer, 'z', sizeof buffer);
        read_line(s, buffer);
        out.push_back({buffer, s.good()});
    }
    return out;
}

// Lets whole vectors of results be compared at once; PrintTo is found by GoogleTest through the
// type's namespace and makes a mismatch readable.
bool operator==(const read_result& a, const read_result& b) { return a.line == b.line && a.good == b.good; }
void PrintTo(const read_result& r, std::ostream* os) { *os << '"' << r.line << "\" " << (r.good ? "good" : "failed"); }

class load_stage_test : public ::testing::Test {
protected:
    void open(const std::string& bytes) {
        std::string path = temp_path("qse");
        write_file(path, bytes);
        question_stream.open(path.c_str());
        // load_stage() starts from the line already in t, so the first one has to be read here.
        read_line(question_stream, t);
    }
    void TearDown() override { question_stream.close(); }

    // The stage as loaded: every line of every question, in file order.
    static std::vector<std::string> loaded() {
        std::vector<std::string> out;
        for (int n = 0; n < qs_in_stage; ++n) {
            out.push_back(qs[n].q);
            for (char* a : qs[n].ans) out.push_back(a);
        }
        return out;
    }
    // A stage smaller than the one before must not leave old pointers behind its last question.
    static void expect_unused_entries_null() {
        for (int n = qs_in_stage; n < max_questions; ++n) {
            ASSERT_EQ(qs[n].q, nullptr) << n;
            for (char* a : qs[n].ans) ASSERT_EQ(a, nullptr) << n;
        }
    }
};

}  // namespace

TEST(alphabet, holds_71_distinct_printable_characters) {
    ASSERT_EQ(std::strlen(k), 71u);
    std::set<char> seen(k, k + 71);
    EXPECT_EQ(seen.size(), 71u);
    for (char c : seen) EXPECT_TRUE(c >= 32 && c <= 126) << int(c);
    for (char c : std::string(" azAZ09.,?'-")) EXPECT_TRUE(seen.count(c)) << c;
}

TEST(open_text, moves_each_character_back_by_the_one_stored_before_it) {
    // Length 5 starts the chain at 5: position 3 gives 3 - 5 + 71 = 69; the chain is then 3.
    std::string stored = {k[3], k[3], k[10], k[70], k[0]};
    // The chain follows the stored characters, not the plain ones: 3 - 3 = 0, 10 - 3 = 7, 70 - 10
    // = 60, and 0 - 70 + 71 = 1.
    EXPECT_EQ(descrambled(stored), (std::string{k[69], k[0], k[7], k[60], k[1]}));

    struct {
        std::string stored, plain;
    } cases[] = {
        {"", ""},
        // Outside the alphabet: unchanged, and the chain stays at the character before.
        {std::string{k[3], '\t', k[3]}, std::string{k[0], '\t', k[0]}},
        {std::string{k[3], '"', k[3]}, std::string{k[0], '"', k[0]}},
        {std::string{k[75 % 71], '\xC4'}, std::string{k[2], '\xC4'}},
    };
    // In the tab case the length 3 gives 3 - 3 = 0, the tab passes through, and the last character
    // again moves back by 3. In the last case the length is 2, so 4 - 2 = 2.
    for (auto& c : cases) EXPECT_EQ(descrambled(c.stored), c.plain) << c.stored;
}

TEST(open_text, an_added_character_outside_the_alphabet_changes_the_whole_line) {
    std::string stored = scrambled("Which planet is red?");
    std::string longer = stored + "\t";
    // The chain starts from the line's length, here 21 instead of 20, so already the first
    // character comes out differently.
    EXPECT_NE(descrambled(longer).substr(0, stored.size()), descrambled(stored));
}

TEST(open_text, undoes_close_text_for_every_length_and_character) {
    std::string all;
    // Starts at 1 because a zero would end the text early.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    for (std::size_t n = 0; n <= 300; ++n) {
        std::string plain;
        // 37 and 255 have no common factor, so from length 255 on every character occurs; adding n
        // changes which one comes first.
        for (std::size_t i = 0; i < n; ++i) plain += all[(i * 37 + n) % all.size()];
        std::string stored = scrambled(plain);
        // scrambled() returns the text up to the first zero, so a zero produced by close_text()
        // would show as a shorter line.
        ASSERT_EQ(stored.size(), plain.size());
        ASSERT_EQ(descrambled(stored), plain) << n;
    }
}

TEST(open_lines, opens_every_line_by_itself_and_close_lines_gives_the_file_back) {
    // Longer than the 249 characters read_line() takes at once: here a line has no such limit and
    // stays one chain.
    const std::string long_line(300, 'q');
    struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> lines;  // plain text, line end
    } cases[] = {
        {"CR LF lines", {{"Which planet is red?", "\r\n"}, {"Mars", "\r\n"}, {"---- The sky", "\r\n"}}},
        {"LF alone, no final line end", {{"ab", "\n"}, {"Red planet", ""}}},
        {"empty lines", {{"", "\r\n"}, {"", "\n"}, {"x y", "\r\n"}}},
        {"a CR inside a line, two before the LF", {{"a\rb", "\r\n"}, {"cd\r", "\r\n"}}},
        {"longer than one read", {{long_line, "\r\n"}}},
        {"empty file", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string stored, plain;
        for (auto& [text, end] : c.lines) {
            stored += scrambled(text) + end;
            // Line ends are added after scrambling and are not part of the chain. Only a CR
            // directly before the LF belongs to the end, so "cd\r" keeps its own.
            plain += text + end;
        }
        std::string file = stored;
        ASSERT_TRUE(open_lines(file));
        EXPECT_EQ(file, plain);
        ASSERT_TRUE(close_lines(file));
        EXPECT_EQ(file, stored);
    }
    // A NUL cannot be carried: the file stays as it was.
    std::string with_nul = scrambled("ab") + "\r\n" + std::string("c\0d", 3) + "\r\n";
    std::string file = with_nul;
    EXPECT_FALSE(open_lines(file));
    EXPECT_EQ(file, with_nul);
    EXPECT_FALSE(close_lines(file));
    EXPECT_EQ(file, with_nul);
}

TEST(read_line, takes_dos_text_lines_up_to_249_characters) {
    const std::string l248(248, 'a'), l249(249, 'b'), l250(250, 'c');
    struct {
        const char* what;
        std::string bytes;
        std::vector<read_result> reads;
    } cases[] = {
        {"CR LF lines", "ab\r\ncd\r\n", {{"ab", true}, {"cd", true}, {"", false}, {"", false}}},
        {"no final line break", "ab\r\ncd", {{"ab", true}, {"cd", true}, {"", false}}},
        {"LF alone ends a line", "ab\ncd\n", {{"ab", true}, {"cd", true}, {"", false}}},
        {"a lone CR is text", "a\rb\r\n\r", {{"a\rb", true}, {"\r", true}, {"", false}}},
        {"empty lines", "\r\n\r\n", {{"", true}, {"", true}, {"", false}}},
        {"empty file", "", {{"", false}, {"", false}}},
        {"248", l248 + "\r\nx", {{l248, true}, {"x", true}, {"", false}}},
        {"249 gives an empty line", l249 + "\r\nx", {{l249, true}, {"", true}, {"x", true}, {"", false}}},
        {"250 is split", l250 + "\r\nx", {{std::string(249, 'c'), true}, {"c", true}, {"x", true}, {"", false}}},
        {"249 at the end", l249, {{l249, true}, {"", false}}},
    };
    // A line of 249 characters fills the buffer before its break is reached, so the next read
    // finds only the break and gives an empty line. With 250 the last character comes as a line of
    // its own.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read_all(c.bytes, static_cast<int>(c.reads.size())), c.reads);
    }
}

TEST(read_line, on_a_missing_file_fails_at_once) {
    text_stream s;
    s.open((temp_dir() + "no such file").c_str());
    EXPECT_FALSE(s.good());
    // Old text in the buffer must be cleared even when there is nothing to read.
    char buffer[max_line + 1] = "junk";
    read_line(s, buffer);
    EXPECT_STREQ(buffer, "");
    EXPECT_FALSE(s.good());
}

TEST_F(load_stage_test, reads_stage_after_stage_up_to_each_separator) {
    std::vector<std::string> lines = blocks(1, 2);
    lines.push_back("---- Iguanodon");
    for (auto& l : blocks(3, 1)) lines.push_back(l);
    lines.push_back("----and anything after it");
    lines.push_back("----");  // a stage with no questions
    // Four dashes at the start make a separator, whatever follows them. Three do not, so this line
    // opens a block with the four answers below.
    lines.push_back("---");   // too short for a separator: a question
    lines.push_back("");      // an empty answer
    for (auto& l : {"b", "c", "d", "----"}) lines.push_back(l);
    open(qse_bytes(lines));

    load_stage();
    EXPECT_EQ(loaded(), blocks(1, 2));
    EXPECT_TRUE(question_stream.good());
    EXPECT_EQ(descrambled(t), "Q3");  // the next stage's first line, still scrambled

    load_stage();
    EXPECT_EQ(loaded(), blocks(3, 1));
    // The stage before had two questions and this one has one, so entry 1 must have been set back
    // to null.
    expect_unused_entries_null();

    load_stage();
    EXPECT_EQ(qs_in_stage, 0);
    expect_unused_entries_null();

    load_stage();
    // The empty line is kept as an answer; it does not end the block.
    EXPECT_EQ(loaded(), (std::vector<std::string>{"---", "", "b", "c", "d"}));
    EXPECT_FALSE(question_stream.good());  // the read behind the last separator
    EXPECT_STREQ(t, "");
}

// The separator itself is read well, and only the read for a following stage fails. That failure
// must not cost the question already loaded.
TEST_F(load_stage_test, a_last_separator_without_line_break_still_ends_the_stage) {
    std::string bytes = qse_bytes(blocks(1, 1)) + scrambled("----");
    open(bytes);
    load_stage();
    EXPECT_EQ(loaded(), blocks(1, 1));
    EXPECT_FALSE(question_stream.good());
}

TEST_F(load_stage_test, takes_200_questions_and_leaves_the_rest_for_the_next_stage) {
    std::vector<std::string> lines = blocks(0, 203);
    lines.push_back("----");
    open(qse_bytes(lines));
    load_stage();
    EXPECT_EQ(qs_in_stage, 200);
    EXPECT_EQ(loaded(), blocks(0, 200));
    // Stopping at the limit is not an end of file: the 201st question is still to come, and the
    // next call starts with it.
    EXPECT_TRUE(question_stream.good());
    load_stage();
    EXPECT_EQ(loaded(), blocks(200, 3));
    expect_unused_entries_null();
}

// A block counts only when all five of its lines were read. "W2c" without a line break is still a
// full line, so that block stays; a block that lacks a line is dropped whole.
TEST_F(load_stage_test, a_file_ending_inside_a_stage_ends_it_there) {
    struct {
        const char* what;
        std::string bytes;
        std::vector<std::string> stage;
    } cases[] = {
        {"after a whole block", qse_bytes(blocks(1, 2)), blocks(1, 2)},
        {"inside a block", qse_bytes(blocks(1, 2)) + qse_bytes({"Q3", "A3", "W3a"}), blocks(1, 2)},
        {"inside the last answer", qse_bytes(blocks(1, 1)) + qse_bytes({"Q2", "A2", "W2a", "W2b"}) + scrambled("W2c"),
         blocks(1, 2)},
        {"after a question", qse_bytes(blocks(1, 1)) + qse_bytes({"Q2"}), blocks(1, 1)},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.bytes);
        load_stage();
        EXPECT_EQ(loaded(), c.stage);
        expect_unused_entries_null();
        EXPECT_FALSE(question_stream.good());
    }
}

TEST_F(load_stage_test, a_line_over_249_characters_shifts_the_rest_of_the_block) {
    const std::string l249(249, 'q'), l250(250, 'q');
    open(qse_bytes({l249, "A", "B", "C", "D", l250, "A", "B", "C", "D", "----"}));
    load_stage();
    // The line break behind 249 characters is an empty line of its own; the two
    // parts of a longer line descramble as lines of their own.
    const std::string stored = scrambled(l250);
    // The reads fall into blocks of five: the long line, the empty one, "A", "B", "C"; then "D" as
    // a question, with the two parts, "A" and "B" as answers. Each part starts its chain from its
    // own length, 249 and 1, not from 250.
    EXPECT_EQ(loaded(), (std::vector<std::string>{l249, "", "A", "B", "C", "D", descrambled(stored.substr(0, 249)),
                                                  descrambled(stored.substr(249)), "A", "B"}));
    // "C", "D", "----" is a block cut short by the end of the file.
    EXPECT_FALSE(question_stream.good());
    expect_unused_entries_null();
}

TEST_F(load_stage_test, without_a_question_file_nothing_is_read) {
    question_stream.open((temp_dir() + "missing").c_str());
    // t is shared by the tests, so it may hold an earlier line; the failed read has to empty it.
    read_line(question_stream, t);
    EXPECT_FALSE(question_stream.good());
    EXPECT_STREQ(t, "");
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack with the formats quiz authors use: GIFT, Aiken, Open Trivia
// DB and CSV, in and out, and check in the form compilers use.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pack/pack_tool.h"

namespace {

// The question blocks of a source, stage titles aside.
std::vector<std::string> blocks_of(const std::string& source) {
    // A block is a run of lines with no empty line in it, and each empty line ends one. A line
    // with '#' first is dropped only while no block is open: "# S\n\nQ\n# A\n" gives the one block
    // "Q\n# A\n", so an answer that begins with '#' still counts in the comparison.
    std::vector<std::string> out;
    std::istringstream in(source);
    std::string para;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            if (!para.empty()) out.push_back(para);
            // Several empty lines in a row add no blocks, since only a block with text in it is
            // pushed.
            para.clear();
        } else if (para.empty() && line[0] == '#') {
            continue;
        } else {
            // getline takes the line ending off, so it is put back: without it "Q" and "A" on two
            // lines would compare equal to "QA" on one.
            para += line + "\n";
        }
    }
    // getline gives no empty line for the newline that ends the text, so a last question with no
    // blank line after it is still held here.
    if (!para.empty()) out.push_back(para);
    return out;
}

// Goes by a line's first two characters alone and keeps the mark, so the results compare with
// strings such as "# Easy".
std::vector<std::string> titles_of(const std::string& source) {
    std::vector<std::string> out;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, 2, "# ") == 0) out.push_back(line);
    return out;
}

// The expected results of the import test serve again as input to the round trips, where gift and
// csv must give them back byte for byte. Each file must therefore stay exactly as the tool itself
// writes it.
const std::string sources[] = {"sample_gift.txt", "sample_aiken.txt", "sample_opentdb.txt", "sample_csv.txt"};

}  // namespace

// Import keeps its two outputs apart: the source goes to stdout and the findings to stderr, so the
// source can be compared whole while warnings are told.
TEST(formats, imports_each_format_to_our_source) {
    struct {
        const char* file;
        const char* expected;
        // Compared whole and in order with what reported() draws from stderr, so one warning more,
        // fewer or moved fails the case. The strings in said need only occur somewhere in the
        // text.
        std::vector<std::string> problems;
        std::vector<std::string> said;
    } cases[] = {
        {"sample.gift",
         "sample_gift.txt",
         {"24: warning", "26: warning", "28: warning", "34: warning", "43: warning", "45: warning", "47: warning",
          "49: warning", "64:15: warning"},
         {"true/false", "short-answer", "matching", "part of the marks (50%, 50%)", "numerical", "essay",
          "description", "1 right and 2 wrong", "line break in the question made a space",
          "8 skipped: 6 other question types, 2 not four answers"}},
        {"sample.aiken",
         "sample_aiken.txt",
         {"8: warning", "23: warning", "29: warning", "37: warning", "49: warning"},
         {"3 choices", "4 wrong answers: took three, left out 'Mercury' (--seed chooses others)", "no ANSWER line",
          "names no choice A to D"}},
        {"sample.json",
         "sample_opentdb.txt",
         {"12:5: warning", "36:5: warning", "60:5: warning", "74:57: warning"},
         {"a true/false question", "2 incorrect answers", "&unknown;"}},
        // "Which café" asks for a café: "Café de Flore" tells nothing by its word.
        {"sample.csv", "sample_csv.txt", {"1: warning", "6:1: warning"}, {"column 'notes' not read", "line break"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = formats(c.file);
        run_result r = run(tool() + " import " + file);
        // A failed ASSERT leaves the whole test, so the formats after this one in the table are
        // then not tried.
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, slurp(formats(c.expected)));
        EXPECT_EQ(reported(r.err, file), c.problems) << r.err;
        for (const std::string& s : c.said) EXPECT_NE(r.err.find(s), std::string::npos) << s << "\n" << r.err;
        // With -o the source goes to the file.
        std::string out = temp("source.txt");
        ASSERT_EQ(run(tool() + " import " + file + " -o " + out).code, 0);
        EXPECT_EQ(slurp(out), r.out);
    }
}

TEST(formats, chooses_the_format_by_extension_or_from) {
    std::string gift = slurp(formats("sample.gift"));
    // A GIFT file called .txt, as Moodle users save them: its content tells, and the tool says so.
    std::string as_txt = written("gift.txt", gift);
    // Named with --from or told by content, the same bytes must give the same source. Only the
    // second way has to say which format it chose.
    EXPECT_EQ(run(tool() + " import " + as_txt + " --from gift").out, slurp(formats("sample_gift.txt")));
    run_result sniffed = run(tool() + " import " + as_txt);
    EXPECT_EQ(sniffed.code, 0) << sniffed.err;
    EXPECT_EQ(sniffed.out, slurp(formats("sample_gift.txt")));
    EXPECT_NE(sniffed.err.find(as_txt + ": read as GIFT, by its content"), std::string::npos) << sniffed.err;
    // So are Aiken and our own source, and told apart from them.
    struct {
        // The comma searched for after the format's name makes the whole name match. With check
        // this note is looked for on stderr, although check's findings are on stdout.
        const char* what;
        std::string bytes;
        const char* format;
    } texts[] = {
        {"aiken", slurp(formats("sample.aiken")), "Aiken"},
        {"our source", slurp(formats("sample_gift.txt")), "our source format"},
        {"ours, with a brace in a question", "# S\n\nIs {x} a set?\nYes\nNo\nMaybe\nNever\n", "our source format"},
        {"gift without categories", "Q? {=a ~b ~c ~d}\n", "GIFT"},
        {"open trivia db", slurp(formats("sample.json")), "Open Trivia DB"},
    };
    for (auto& t : texts) {
        SCOPED_TRACE(t.what);
        run_result r = run(tool() + " check " + written("pack.txt", t.bytes));
        EXPECT_NE(r.err.find(std::string("read as ") + t.format + ","), std::string::npos) << r.err;
    }
    // The same bytes under a name in capitals must import as sample.gift does. Only the source is
    // compared, so this does not show whether the name or the content decided.
    std::string upper = written("SAMPLE.GIFT", gift);
    EXPECT_EQ(run(tool() + " import " + upper).out, slurp(formats("sample_gift.txt")));
}

// Each source is exported, imported back and exported again. The first import shows that nothing
// is lost on the way, the second export that the written form is stable.
TEST(formats, round_trips_through_each_format) {
    for (const char* to : {"gift", "aiken", "csv"}) {
        std::vector<std::string> files;
        for (const std::string& s : sources) files.push_back(formats(s));
        // The shipped source joins the samples only where it is found, so the test also runs
        // without it.
        if (std::filesystem::exists(shipped_source())) files.push_back(shipped_source());
        for (const std::string& source : files) {
            SCOPED_TRACE(std::string(to) + " " + source);
            std::string once = temp(std::string("once.") + to), twice = temp(std::string("twice.") + to);
            run_result e = run(tool() + " export " + source + " --to " + to + " -o " + once);
            ASSERT_EQ(e.code, 0) << e.err;
            run_result back = run(tool() + " import " + once + " --quiet");
            ASSERT_EQ(back.code, 0) << back.err;
            EXPECT_EQ(back.err, "");
            std::string original = slurp(source);
            if (std::string(to) == "aiken") {
                // Aiken keeps the questions, not the stages.
                EXPECT_EQ(blocks_of(back.out), blocks_of(original));
                // The notice is asked for only when there are two or more titles to lose. With one
                // title or none, the test neither wants it nor forbids it.
                if (titles_of(original).size() > 1) {
                    EXPECT_NE(e.err.find("Aiken has no stages"), std::string::npos) << e.err;
                }
            } else {
                EXPECT_EQ(back.out, original);
            }
            // What was written once is written the same again.
            std::string again = written("again.txt", back.out);
            // This export starts from the text read back, not from the original. For Aiken that
            // text may have lost its titles, yet the files must match, because neither export
            // writes stages.
            ASSERT_EQ(run(tool() + " export " + again + " --to " + to + " -o " + twice).code, 0);
            EXPECT_EQ(slurp(twice), slurp(once));
        }
    }
}

TEST(formats, export_writes_what_the_other_tools_read) {
    // One question holds the signs that mean something in GIFT, one answer holds quotes and a
    // comma for CSV, and one holds a single backslash. Each format below must escape its own signs
    // and leave the rest alone.
    std::string source = written("source.txt",
                                 "# Maths/Logic\n\nIs {x} = 1: yes # or no ~ maybe?\nYes\nNo\n\"Maybe\", she said\n"
                                 "Back\\slash\n");
    // A slash parts categories in GIFT, so the one in the title is doubled to stay part of the
    // name. Braces, '=', ':', '#', '~' and the backslash each get a backslash in front, while
    // quotes and the comma stay bare.
    EXPECT_EQ(run(tool() + " export " + source + " --to gift").out,
              "$CATEGORY: Maths//Logic\n\n"
              "Is \\{x\\} \\= 1\\: yes \\# or no \\~ maybe? {\n=Yes\n~No\n~\"Maybe\", she said\n~Back\\\\slash\n}\n\n");
    // Only the field with quotes and a comma is quoted, with its inner quotes doubled: "Maybe",
    // she said becomes """Maybe"", she said". The backslash needs nothing, and rows end in CR LF.
    EXPECT_EQ(run(tool() + " export " + source + " --to csv").out,
              "stage,question,correct,wrong1,wrong2,wrong3\r\n"
              "Maths/Logic,Is {x} = 1: yes # or no ~ maybe?,Yes,No,\"\"\"Maybe\"\", she said\",Back\\slash\r\n");
    // Nothing is escaped and the stage title is gone. The source puts the right answer first, so
    // the answer line names A.
    EXPECT_EQ(run(tool() + " export " + source + " --to aiken").out,
              "Is {x} = 1: yes # or no ~ maybe?\nA. Yes\nB. No\nC. \"Maybe\", she said\nD. Back\\slash\nANSWER: A\n\n");
    // From the game's own question file too.
    std::string qse = temp("qse");
    ASSERT_EQ(run(tool() + " build " + source + " -o " + qse).code, 0);
    // The CSV from the built file is held against the CSV from the source, so a title, a sign or
    // an answer's place lost by build would show here.
    EXPECT_EQ(run(tool() + " export " + qse + " --from qse --to csv").out,
              run(tool() + " export " + source + " --to csv").out);
}

TEST(formats, build_goes_straight_to_the_question_file) {
    for (const char* file : {"sample.gift", "sample.aiken", "sample.json", "sample.csv"}) {
        SCOPED_TRACE(file);
        std::string qse = temp("qse");
        run_result b = run(tool() + " build " + formats(file) + " -o " + qse);
        ASSERT_EQ(b.code, 0) << b.err;
        EXPECT_NE(b.err.find("warning"), std::string::npos) << "the skipped questions are told";
        // "sample." is seven characters, so "sample.gift" leaves "gift". JSON is the odd one out:
        // its expected file is named after opentdb, not after the extension.
        std::string name = std::string(file).substr(7);  // "gift", "json" ...
        std::string expected = name == "json" ? "sample_opentdb.txt" : "sample_" + name + ".txt";
        // Unpacking must give the very text that import gives for the same sample, so build may
        // not read a format in its own way.
        EXPECT_EQ(run(tool() + " unpack " + qse).out, slurp(formats(expected)));
    }
    // Nothing playable: an error, and the question file there stays as it was.
    std::string qse = written("old_qse", "the old file");
    // The infinity sign has no plain form, so the file's only question is skipped and none is left
    // to build. The header itself is valid, which makes the missing question the cause of the
    // error.
    std::string none = written("none.csv", "question,correct,wrong1,wrong2,wrong3\n\u221e?,a,b,c,d\n");
    run_result b = run(tool() + " build " + none + " -o " + qse);
    EXPECT_EQ(b.code, 1);
    EXPECT_NE(b.err.find(none + ": error: no question in the file, read as CSV"), std::string::npos) << b.err;
    EXPECT_NE(b.err.find("nothing written"), std::string::npos) << b.err;
    // Build must know that it has something to write before it opens the output, or a failed run
    // would leave the old file cut short or empty.
    EXPECT_EQ(slurp(qse), "the old file");
}

// However the texts are encoded, one expected source holds for them all. The first runs leave the
// encoding to be found out, the next names it.
TEST(formats, open_trivia_db_in_every_encoding) {
    std::string expected = slurp(formats("sample_opentdb.txt"));
    for (const char* file : {"sample_base64.json", "sample_url3986.json"}) {
        SCOPED_TRACE(file);
        run_result r = run(tool() + " import " + formats(file));
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, expected);
    }
    // Told, not guessed.
    EXPECT_EQ(run(tool() + " import " + formats("sample_base64.json") + " --encoding base64").out, expected);
    // Plain text declared as base64 must be refused with exit 1, not imported as garbage or read
    // as plain after all.
    run_result wrong = run(tool() + " import " + formats("sample.json") + " --encoding base64");
    EXPECT_EQ(wrong.code, 1);
    EXPECT_NE(wrong.err.find("not valid in the base64 encoding"), std::string::npos) << wrong.err;

    run_result by_category = run(tool() + " import " + formats("sample.json") + " --stages category");
    ASSERT_EQ(by_category.code, 0) << by_category.err;
    EXPECT_EQ(titles_of(by_category.out),
              (std::vector<std::string>{"# Science & Nature", "# Entertainment: Music", "# Geography"}));
    // Without --stages the titles are the difficulties. The same questions give three stages
    // either way, but with different names.
    EXPECT_EQ(titles_of(expected), (std::vector<std::string>{"# Easy", "# Medium", "# Hard"}));

    // A bare array of results, with a legacy encoding.
    std::string bare = written("bare.json",
                               "[{\"type\":\"multiple\",\"difficulty\":\"easy\",\"category\":\"Art\","
                               "\"question\":\"Who+painted+%22Guernica%22%3F\",\"correct_answer\":\"Picasso\","
                               "\"incorrect_answers\":[\"Dal%C3%AD\",\"Mir%C3%B3\",\"Goya\"]}]");
    run_result r = run(tool() + " import " + bare);
    ASSERT_EQ(r.code, 0) << r.err;
    // '+' stands for a space and %XX for one byte: "Dal%C3%AD" holds the two UTF-8 bytes C3 AD,
    // which make one letter. The difficulty "easy" gives the title, though no object surrounds the
    // array.
    EXPECT_EQ(r.out, "# Easy\n\nWho painted \"Guernica\"?\nPicasso\nDal\u00ed\nMir\u00f3\nGoya\n");

    // Well-formed JSON with no results is still an error, and the message passes on the file's own
    // response_code.
    run_result empty = run(tool() + " import " + written("none.json", "{\"response_code\":1,\"results\":[]}"));
    EXPECT_EQ(empty.code, 1);
    EXPECT_NE(empty.err.find("response_code 1"), std::string::npos) << empty.err;
}

TEST(formats, check_reports_in_the_form_compilers_use) {
    std::string damaged = formats("damaged.csv");
    run_result r = run(tool() + " check " + damaged);
    // Each damaged row is skipped, with why; the one good row is taken.
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(reported(r.out, damaged),
              (std::vector<std::string>{
                  "2: warning",  // a row of four fields
                  "3:8: warning",   // a character with no plain form, in the field at column 8
                  "4:8: warning",   // Latin-1, not UTF-8
                  "5:31: warning",  // an empty answer
                  "6:45: warning",  // an answer given twice
                  "7:8: warning",   // a question the source format takes for a title
                  "8: warning",  // text after a closing quote (the row is read)
                  "9: warning",  // a quote never closed
                  "9: warning",  // ... which leaves its row short
              }))
        << r.out;
    EXPECT_NE(r.out.find("question skipped: '\u221e' (U+221E) in the question has no plain form"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("invalid UTF-8"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1 stages, 1 questions: 0 errors, 9 warnings; 7 skipped: 1 an answer repeated, 1 a character "
                         "with no plain form, 1 not UTF-8, 1 an empty text, 3 damaged\n"),
              std::string::npos)
        << r.out;

    // Every line is a finding or the summary.
    const std::regex finding(".+:[0-9]+(:[0-9]+)?: (error|warning): .+");
    for (const char* file : {"damaged.csv", "sample.gift", "sample.json"}) {
        run_result c = run(tool() + " check " + formats(file));
        std::istringstream in(c.out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        ASSERT_FALSE(lines.empty());
        // The last line is the summary and has its own pattern below, so the loop stops one short.
        // The ASSERT before it keeps back() from being called on an empty list.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], finding)) << lines[i];
        EXPECT_TRUE(std::regex_match(
            lines.back(),
            std::regex(
                ".+: [0-9]+ stages, [0-9]+ questions: [0-9]+ errors?, [0-9]+ warnings?; (none|[0-9]+) skipped.*")))
            << lines.back();
    }

    // Warnings alone pass.
    run_result g = run(tool() + " check " + formats("sample.gift"));
    EXPECT_EQ(g.code, 0);
    // Nine warnings but eight skipped: the line break made a space is warned of, and its question
    // is kept.
    EXPECT_NE(g.out.find(formats("sample.gift") + ": 3 stages, 8 questions: 0 errors, 9 warnings; 8 skipped"),
              std::string::npos)
        << g.out;
    run_result one = run(tool() + " check " + written("one.txt", "# S\n\nQ\nA\nB\nC\nD\n\n# 2\n\n# 3\n\n# 4\n\n# 5\n"));
    EXPECT_EQ(one.code, 0);
    // The newline in the searched text shows that this summary ends at the count, with no word on
    // skipped questions, and that a single warning is not written as a plural.
    EXPECT_NE(one.out.find(": 0 errors, 1 warning\n"), std::string::npos) << one.out;

    // The tool could not run.
    for (const std::string& args : std::vector<std::string>{
             "check /no/such/file.csv", "check " + std::filesystem::temp_directory_path().string(),
             "check x.csv --from word", "check x.json --stages year", "check x.json --encoding rot13",
             "check x.csv --to gift", "check x.csv -o y", "export x.txt", "export x.txt --to json", "preview x.txt",
             "import x.txt --from", "import x.txt --from gift --from csv"})
        EXPECT_EQ(run(tool() + " " + args).code, 2) << args;
}

TEST(formats, hostile_files_get_a_clear_and_safe_answer) {
    // The extension in name picks the reader that bytes are meant for, and said is the part of the
    // message that shows the file failed for the intended reason and not some other.
    struct {
        const char* what;
        const char* name;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"deep nesting", "deep.json", std::string(100000, '['), "nested deeper than 64 levels"},
        {"deep objects", "objects.json",
         [] {
             std::string s;
             // Seventy objects pass the limit of 64 and none is closed, so the depth has to be
             // noticed before the missing end.
             for (int i = 0; i < 70; ++i) s += "{\"a\":";
             return s;
         }(),
         "nested deeper than 64 levels"},
        {"half a surrogate pair", "surrogate.json", "[{\"question\":\"\\ud800\"}]", "surrogate"},
        {"a string never closed", "open.json", "{\"results\":[{\"question\":\"abc", "missing closing quote"},
        {"a control character", "control.json", "[\"a\x01\"]", "control character"},
        {"trailing text", "trailing.json", "[] []", "expected end of input"},
        {"invalid UTF-8", "latin1.json", "[{\"question\":\"caf\xe9\"}]", "ill-formed UTF-8"},
        {"a number too large for a double", "huge.json", "{\"response_code\": 1e400, \"results\": []}",
         ":1:19: error: not JSON: number overflow parsing '1e400'"},
        {"results not an array", "object.json", "{\"results\":{}}", "not an array"},
        {"a result that is no object", "numbers.json", "[1, 2]", "not an object"},
        {"a result without its question", "fields.json",
         "[{\"type\":\"multiple\",\"correct_answer\":\"a\",\"incorrect_answers\":[\"b\",\"c\",\"d\"]}]",
         "\"question\""},
        {"empty JSON", "empty.json", "", "unexpected end of input"},
        {"empty CSV", "empty.csv", "", "no header row"},
        {"a header only", "header.csv", "stage,question\n", "no column 'correct'"},
        {"a quote never closed", "quote.csv", "question,correct,wrong1,wrong2,wrong3\n\"" + std::string(1 << 20, 'x'),
         "not closed"},
        {"braces never closed", "braces.gift", "Q {{{{\n=a\n~b\n", "not closed"},
        {"a title never closed", "title.gift", "::T Q {=a ~b ~c ~d}\n", "title is not closed"},
        {"answers only", "answers.aiken", "ANSWER: A\n", "no question"},
        {"binary", "binary.gift", std::string("\x00\xff{\x80}\x01", 6), ": error: looks like binary data"},
        {"YAML aliases of aliases", "bomb.yaml",
         [] {
             std::string s = "a: &a [x, x, x, x, x, x, x, x, x]\n";
             // Ten lists, b to k, each name the one before nine times. Written out in full, k
             // would hold 9 to the 11th, some 31 billion items, from a file of under 500 bytes, so
             // the size has to be limited before the aliases are expanded.
             for (char c = 'b'; c < 'l'; ++c) {
                 std::string last(1, static_cast<char>(c - 1));
                 s += std::string(1, c) + ": &" + c + " [*" + last + ", *" + last + ", *" + last + ", *" + last + ", *" +
                      last + ", *" + last + ", *" + last + ", *" + last + ", *" + last + "]\n";
             }
             return s;
         }(),
         "the YAML's aliases or nesting make it larger than its file"},
        {"YAML lists in lists", "deep.yaml", [] {
             std::string s;
             // Each "- " on the same line opens a list inside the last, so one short line nests
             // 5000 deep.
             for (int i = 0; i < 5000; ++i) s += "- ";
             return s + "x\n";
         }(), "YAML nested deeper than 64 levels"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string file = written(c.name, c.bytes);
        run_result r = run(tool() + " check " + file);
        // Exit 1 says that the file was read and refused. Exit 2 is kept for a run that could not
        // be done, such as one with an output path that does not exist.
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        // Build has to refuse the same files as check, since it would otherwise write a question
        // file from them.
        EXPECT_EQ(run(tool() + " build " + file + " -o " + temp("qse")).code, 1);
    }
}

TEST(formats, export_refuses_what_it_cannot_write) {
    std::string cut = written("cut.txt", "# S\n\nQ\nA\nB\nC\n");
    run_result r = run(tool() + " export " + cut + " --to gift");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(cut + ":3: error: question block of 4 lines"), std::string::npos) << r.err;
    // Nothing may reach stdout before the source is found whole, or a pipe would pass on half an
    // export.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(run(tool() + " export " + shipped_source() + " --to gift -o /no/such/dir/x.gift").code, 2);
}

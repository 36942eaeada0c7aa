// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Every reader in memory bounded by its input: small files made to unfold
// into gigabytes (entities, empty rows, shared strings) are refused or read
// within a few times their size, as measured of the tool in a process of its
// own; and what XML and JSON say about a file reaches the author in our words.
#include <sys/resource.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "fuzz/zip_parts.h"
#include "pack/pack_tool.h"
#include "pack/readers/formats.h"
#include "pack/text/encodings.h"

namespace {

struct measured {
    bool read = false;   // no error
    long peak_kb = -1;   // above what the process held before
    std::string err;     // the problems, one a line
};

// Reads `file` (from standard input when `on_stdin`) as the tool does, in a
// child process of its own: its peak memory, above what the child started
// with, is the reader's.
measured read_measured(const std::string& file, bool on_stdin = false) {
    int to_parent[2];
    if (::pipe(to_parent) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(to_parent[0]);
        if (on_stdin) {
            int fd = ::open(file.c_str(), O_RDONLY);
            ::dup2(fd, 0);
            ::close(fd);
        }
        rusage before{}, after{};
        ::getrusage(RUSAGE_SELF, &before);
        std::string report;
        {
            std::string bytes, undecodable;
            std::vector<problem> problems;
            pack p;
            if (read_bytes(on_stdin ? "-" : file, bytes) != read_result::read) {
                report = "unread\n";
            } else if (!decode_marked_unicode(bytes, undecodable)) {
                report = "error: " + undecodable + "\n";
            } else {
                bool by_content = false;
                read_pack(bytes, choose_format(on_stdin ? "-" : file, bytes, by_content), import_options{}, p,
                          problems);
                for (const problem& e : problems)
                    if (!e.warning) report += "error: " + e.text + "\n";
            }
        }
        ::getrusage(RUSAGE_SELF, &after);
        report = std::to_string(after.ru_maxrss - before.ru_maxrss) + "\n" + report;
        for (std::size_t at = 0; at < report.size();) {
            ssize_t n = ::write(to_parent[1], report.data() + at, report.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(to_parent[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = ::read(to_parent[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    ::close(to_parent[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    measured m;
    std::size_t end = report.find('\n');
    if (!WIFEXITED(status) || end == std::string::npos) return m;
    m.peak_kb = std::stol(report.substr(0, end));
    m.err = report.substr(end + 1);
    m.read = m.err.find("error: ") == std::string::npos;
    return m;
}

// Ten times the file's size and 8 MB; ASan's redzones and the 256 MB it
// keeps of freed memory besides.
void expect_bounded(const measured& m, std::size_t size, const std::string& what) {
    long bound = static_cast<long>(10 * size / 1024) + 8192;
#if defined(__SANITIZE_ADDRESS__)
    bound = 3 * bound + (256 << 10);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    bound = 3 * bound + (256 << 10);
#endif
#endif
    EXPECT_GE(m.peak_kb, 0) << what;
    EXPECT_LE(m.peak_kb, bound) << what << ": " << m.peak_kb << " KB for " << size / 1024 << " KB of file\n" << m.err;
}

std::string moodle_question(const std::string& text) {
    return "<question type=\"multichoice\"><name><text>n</text></name><questiontext format=\"plain\"><text>" + text +
           "</text></questiontext><answer fraction=\"100\"><text>Mars</text></answer><answer fraction=\"0\"><text>"
           "Venus</text></answer><answer fraction=\"0\"><text>Earth</text></answer><answer fraction=\"0\"><text>Moon"
           "</text></answer></question>";
}

// One entity of 100 KB, referenced `n` times: no nesting for a loop check to see.
std::string entity_subset(const std::string& root) {
    return "<!DOCTYPE " + root + " [<!ENTITY e \"" + std::string(100000, 'x') + "\">]>\n";
}
std::string references(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "&e;";
    return s;
}

std::string inline_cell(const std::string& ref, const std::string& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}
const std::string header_row = "<row r=\"1\">" + inline_cell("A1", "question") + inline_cell("B1", "correct") +
                               inline_cell("C1", "wrong1") + inline_cell("D1", "wrong2") +
                               inline_cell("E1", "wrong3");
std::string data_row(const std::string& r) {
    return "<row r=\"" + r + "\">" + inline_cell("A" + r, "Which planet is red?") + inline_cell("B" + r, "Mars") +
           inline_cell("C" + r, "Venus") + inline_cell("D" + r, "Earth") + inline_cell("E" + r, "Moon") + "</row>";
}

std::string workbook(const std::string& sheet_data, const std::string& shared = "") {
    std::vector<std::pair<std::string, std::string>> parts = {
        {"[Content_Types].xml", "<Types/>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"Quiz\"/></sheets></workbook>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheet_data + "</sheetData></worksheet>"}};
    if (!shared.empty()) parts.push_back({"xl/sharedStrings.xml", shared});
    return zip_parts::stored_zip(parts);
}

}  // namespace

TEST(bounded_readers, files_made_to_unfold_are_refused_or_read_within_their_bound) {
    std::string empty_rows, one_cell_rows;
    for (int r = 2; r < 12000; ++r) empty_rows += "<row r=\"" + std::to_string(r) + "\"/>";
    for (int r = 3; r < 3000; ++r)
        one_cell_rows += "<row r=\"" + std::to_string(r) + "\">" + inline_cell("A" + std::to_string(r), "q") + "</row>";
    const std::string wide_header = header_row + inline_cell("XFD1", "notes") + "</row>";
    struct {
        const char* name;
        std::string bytes;
        const char* error;  // in what the tool says; "" where the file is read
    } cases[] = {
        {"entities.xml",
         "<?xml version=\"1.0\"?>\n" + entity_subset("quiz") + "<quiz>" + moodle_question(references(1000)) + "</quiz>\n",
         "too large: its text, entities expanded, would come to 95.4 MB, more than the 1.2 MB it may"},
        {"entities.qti",
         entity_subset("questestinterop") + "<questestinterop><item><presentation><material><mattext>" +
             references(1000) + "</mattext></material></presentation></item></questestinterop>\n",
         "too large: its text, entities expanded, would come to 95.4 MB"},
        {"entities.xlsx",
         workbook(header_row + "</row>" + data_row("2"),
                  entity_subset("sst") + "<sst><si><t>" + references(1000) + "</t></si></sst>"),
         "its part xl/sharedStrings.xml is too large: its text, entities expanded, would come to 95.4 MB"},
        // One cell in the last column, and thousands of empty rows: the rows are not filled out.
        {"wide_empty_rows.xlsx", workbook(wide_header + data_row("2") + empty_rows), ""},
        // Rows of one cell each, filled out to a header 16384 columns wide.
        {"wide_rows.xlsx", workbook(wide_header + data_row("2") + one_cell_rows),
         "too large: its 2999 rows filled out to its header's 16384 columns would be 49135616 cells"},
        // A shared string of 100 KB in each of 5000 cells.
        {"repeated.xlsx",
         workbook(header_row + "</row>" + [] {
             std::string rows;
             for (int r = 2; r < 5000; ++r)
                 rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"A" + std::to_string(r) + "\" t=\"s\"><v>0</v></c></row>";
             return rows;
         }(), "<sst><si><t>" + std::string(100000, 'y') + "</t></si></sst>"),
         "too large: its cells' text would come to more than the 1.7 MB it may"},
        // Row numbers past what a sheet has, and one past what an int holds.
        {"row_numbers.xlsx", workbook(header_row + "</row>" + data_row("2147483647") + data_row("99999999999999999999")), ""},
    };
    for (const auto& c : cases) {
        const std::string path = written(c.name, c.bytes);
        measured m = read_measured(path);
        expect_bounded(m, c.bytes.size(), c.name);
        EXPECT_EQ(m.read, !*c.error) << c.name << ":\n" << m.err;
        if (*c.error) {
            EXPECT_NE(m.err.find(c.error), std::string::npos) << c.name << ":\n" << m.err;
        }
    }
}

TEST(bounded_readers, a_large_pack_on_standard_input_takes_a_few_times_its_size) {
    // 8 MB of questions, none like another.
    std::string pack = "# Numbers\n\n";
    for (int i = 0; pack.size() < (8u << 20); ++i) {
        const std::string n = std::to_string(i);
        pack += "What comes after " + n + "?\n" + std::to_string(i + 1) + "\n" + std::to_string(i + 2) + "\n" +
                std::to_string(i + 3) + "\n" + std::to_string(i + 4) + "\n\n";
    }
    const std::string path = written("large.txt", pack);
    measured m = read_measured(path, true);
    EXPECT_TRUE(m.read) << m.err;
    expect_bounded(m, pack.size(), "on standard input");
}

TEST(bounded_readers, a_workbook_part_past_the_limit_is_told_too_large) {
    // 65 MB of one sheet, deflated to a few hundred KB.
    const std::string path = temp("bomb.xlsx");
    run_result made = run("python3 -c \"import zipfile\nz = zipfile.ZipFile('" + path +
                          "', 'w', zipfile.ZIP_DEFLATED)\nz.writestr('xl/workbook.xml', '<workbook><sheets><sheet "
                          "name=\\\"Q\\\"/></sheets></workbook>')\nz.writestr('xl/worksheets/sheet1.xml', '<worksheet>' + "
                          "' ' * (65 << 20) + '</worksheet>')\"");
    ASSERT_EQ(made.code, 0) << made.err;
    measured m = read_measured(path);
    EXPECT_FALSE(m.read);
    EXPECT_NE(m.err.find("its part xl/worksheets/sheet1.xml is too large: unpacked, the workbook would come to 65.0 MB, "
                         "more than the 64.0 MB a file may be"),
              std::string::npos)
        << m.err;
    EXPECT_EQ(m.err.find("missing or damaged"), std::string::npos);
}

TEST(bounded_readers, xml_is_read_as_its_byte_order_mark_and_doctype_say) {
    const std::string quiz = "<quiz>" + moodle_question("Who &c; wrote it?") + "</quiz>\n";
    auto utf16le = [](const std::string& s) {
        std::string out = "\xFF\xFE";
        for (char c : s) out += c, out += '\0';
        return out;
    };
    auto utf32be = [](const std::string& s) {
        std::string out = std::string("\0\0\xFE\xFF", 4);
        for (char c : s) out += std::string(3, '\0') + c;
        return out;
    };
    const std::string subset = "<!DOCTYPE quiz [<!ENTITY c \"(c)\">]>\n";
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        // An internal subset, and no --from: still Moodle XML.
        {"subset.xml", "<?xml version=\"1.0\"?>\n" + subset + quiz},
        {"utf16.xml", utf16le("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n" + subset + quiz)},
        {"utf32.xml", utf32be("<?xml version=\"1.0\" encoding=\"utf-32\"?>\n" + subset + quiz)},
    };
    for (const auto& c : cases) {
        const std::string path = written(c.name, c.bytes), out = temp(std::string(c.name) + ".txt");
        run_result r = run(tool() + " import " + path + " -o " + out);
        EXPECT_EQ(r.code, 0) << c.name << ": " << r.err;
        EXPECT_NE(slurp(out).find("Who (c) wrote it?"), std::string::npos) << c.name << ": " << r.err;
    }
}

TEST(bounded_readers, errors_are_told_in_our_words_and_printable) {
    std::string deep = "<quiz>";
    for (int i = 0; i < 300; ++i) deep += "<a>";
    struct {
        const char* name;
        std::string bytes;
        const char* told;
        const char* never;
    } cases[] = {
        {"deep.xml", deep, "not well-formed XML: elements nested deeper than the 256 levels a file may have",
         "XML_PARSE_HUGE"},
        {"bytes.json", "{\"questions\": [\xFF\x1B[31m]}", "last read: '\"questions\": [\\xFF'", "\xFF"},
    };
    for (const auto& c : cases) {
        run_result r = run(tool() + " import " + written(c.name, c.bytes) + " -o " + temp("out.txt"));
        EXPECT_EQ(r.code, 1) << c.name;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find(c.never), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.find('\x1B'), std::string::npos) << c.name;
    }
}

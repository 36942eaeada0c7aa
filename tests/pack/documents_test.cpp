// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Quizzes in Word and OpenDocument texts, made here (python3-docx, or the
// XML written out): numbering from list definitions, the right choice told
// by a mark or a key, tables, other languages; and what cannot be read.
#include <string>
#include <vector>

#include "fuzz/zip_parts.h"
#include "pack/pack_tool.h"

namespace {

// A Word document from a python-docx script; `d` is the document, `item(text,
// level, mark)` adds a paragraph of the list whose levels are "1." and "a)".
std::string docx_file(const std::string& name, const std::string& body) {
    // The script is written under name + ".py" and run from that same place, while the document
    // lands at the path handed to it as sys.argv[1], so neither file overwrites the other.
    const std::string path = temp(name), script = temp(name + ".py");
    // Percent signs in the level texts are doubled because the XML goes through Python's %
    // operator: "%%1." comes out as "%1.", where Word puts the number of the first level. The
    // abstractNum goes in at the front and the num at the end, since the numbering part must hold
    // its definitions before the nums that refer to them. The number 90 ties the three together:
    // definition, num and each paragraph's numPr. The body is pasted in at top level, so it must
    // be unindented Python; the newline before d.save ends its last line.
    written(name + ".py",
            "import docx, sys\n"
            "from docx.oxml import parse_xml\n"
            "from docx.enum.text import WD_COLOR_INDEX\n"
            "W = 'xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"'\n"
            "d = docx.Document()\n"
            "numbering = d.part.numbering_part.element\n"
            "numbering.insert(0, parse_xml('<w:abstractNum %s w:abstractNumId=\"90\">"
            "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%%1.\"/></w:lvl>"
            "<w:lvl w:ilvl=\"1\"><w:start w:val=\"1\"/><w:numFmt w:val=\"lowerLetter\"/><w:lvlText w:val=\"%%2)\"/>"
            "</w:lvl></w:abstractNum>' % W))\n"
            "numbering.append(parse_xml('<w:num %s w:numId=\"90\"><w:abstractNumId w:val=\"90\"/></w:num>' % W))\n"
            "def item(text, level, mark=None):\n"
            "    p = d.add_paragraph()\n"
            "    p._p.get_or_add_pPr().append(parse_xml('<w:numPr %s><w:ilvl w:val=\"%d\"/><w:numId w:val=\"90\"/>"
            "</w:numPr>' % (W, level)))\n"
            "    r = p.add_run(text)\n"
            "    if mark == 'bold': r.bold = True\n"
            "    if mark == 'underline': r.underline = True\n"
            "    if mark == 'highlight': r.font.highlight_color = WD_COLOR_INDEX.YELLOW\n"
            "    return p\n" +
                body + "\nd.save(sys.argv[1])\n");
    // EXPECT and not ASSERT, as ASSERT returns without a value and so does not compile in a
    // function that returns a string. A failed script is reported here and the path still goes
    // back to the caller.
    run_result r = run("/usr/bin/python3 " + script + " " + path);
    EXPECT_EQ(r.code, 0) << r.err;
    return path;
}

// Three questions as a numbered list, their choices lettered a level below.
std::string listed(const std::string& mark) {
    // The third field is the right choice's place counted from 0, so 1 is Mars and 3 is Eight. A
    // mark that item() has no branch for, such as "none", leaves every run plain, which gives the
    // same list with nothing to tell the right choice.
    return "for q, cs, right in [('Which planet is red?', ['Venus', 'Mars', 'Earth', 'Moon'], 1),\n"
           "                     ('What is frozen water?', ['Ice', 'Steam', 'Salt', 'Sand'], 0),\n"
           "                     ('How many legs has a spider?', ['Six', 'Four', 'Ten', 'Eight'], 3)]:\n"
           "    item(q, 0)\n"
           "    for i, c in enumerate(cs): item(c, 1, '" + mark + "' if i == right else None)\n";
}

// What asked() must give for listed(), in the order of its questions, whichever mark was used.
const std::vector<std::string> three_questions = {"Which planet is red? = Mars",
                                                  "What is frozen water? = Ice",
                                                  "How many legs has a spider? = Eight"};

// "question = correct" of each question of a source.
std::vector<std::string> asked(const std::string& source) {
    // Each entry is cut after its first ": ", so a later colon within the question or its answer
    // stays. What comes before the cut is not compared.
    std::vector<std::string> out;
    for (const std::string& q : questions_of(source)) out.push_back(q.substr(q.find(": ") + 2));
    return out;
}

// Counts only the problems printed with ": error: " before their text, so warnings and notes in
// the same output do not add to it.
int count_errors(const std::string& err) {
    int n = 0;
    // The search goes on one character past the last match, or it would find the same one for
    // ever; the assignment inside the condition ends the loop once nothing is found.
    for (std::size_t at = 0; (at = err.find(": error: ", at)) != std::string::npos; ++at) ++n;
    return n;
}

// One run of the import: its exit code and messages in r, and in source the text of the file it
// was told to write.
struct imported {
    run_result r;
    std::string source;
};

// No format is named on the command line, so the tool has to tell it from the file itself. The
// output path is the input's with ".txt" added, which keeps files of different names apart and
// means a second import of one file writes over the first's output.
imported import_file(const std::string& path) {
    const std::string out = path + ".txt";
    imported i{run(tool() + " import " + path + " -o " + out), ""};
    i.source = slurp(out);
    return i;
}

// An OpenDocument text of `body` (office:text's content), with list styles
// L1 ("1." then "a)") and the automatic styles B (bold) and H (highlighted).
std::string odt_file(const std::string& name, const std::string& body) {
    // The prefixes used in the content below must all be bound here, on the root element, or the
    // XML would not be well-formed to a reader that knows namespaces.
    const std::string ns =
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\"";
    // The body is pasted in as it is, so it must already be XML. List levels count from 1 here,
    // where the Word definitions above count from 0: level 2 with format "a" and suffix ")" labels
    // the choices a), b), c).
    const std::string content =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content " + ns +
        " office:version=\"1.3\"><office:automatic-styles>"
        "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/>"
        "</style:style>"
        "<style:style style:name=\"H\" style:family=\"text\"><style:text-properties fo:background-color=\"#ffff00\"/>"
        "</style:style>"
        "<text:list-style style:name=\"L1\">"
        "<text:list-level-style-number text:level=\"1\" style:num-suffix=\".\" style:num-format=\"1\"/>"
        "<text:list-level-style-number text:level=\"2\" style:num-suffix=\")\" style:num-format=\"a\"/>"
        "</text:list-style></office:automatic-styles><office:body><office:text>" +
        body + "</office:text></office:body></office:document-content>\n";
    // The mimetype entry is put first, as the OpenDocument package format asks, so that the kind
    // of file can be told from its opening bytes.
    return written(name, zip_parts::stored_zip({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                                {"content.xml", content}}));
}

// Builds one item of the outer list with its choices as a list inside it. The inner list names no
// style, so it takes the second level of the list style around it. The text is not escaped, so
// questions and choices must be free of & and <. Here right counts from 0, and a value outside the
// choices would leave them all unmarked.
std::string odt_question(const std::string& q, const std::vector<std::string>& choices, int right,
                         const std::string& style) {
    std::string s = "<text:list-item><text:p>" + q + "</text:p><text:list>";
    for (std::size_t i = 0; i < choices.size(); ++i)
        s += "<text:list-item><text:p>" +
             (static_cast<int>(i) == right ? "<text:span text:style-name=\"" + style + "\">" + choices[i] + "</text:span>"
                                           : choices[i]) +
             "</text:p></text:list-item>";
    return s + "</text:list></text:list-item>";
}

}  // namespace

// The same three questions are imported once for each mark, each time from a file named after it.
// The labels are nowhere in the text of the paragraphs, so questions and choices can only be told
// apart by the list levels.
TEST(documents, word_lists_take_their_labels_from_the_list_definitions_and_the_mark_tells_the_right_choice) {
    for (const char* mark : {"bold", "underline", "highlight"}) {
        imported i = import_file(docx_file(std::string("listed_") + mark + ".docx", listed(mark)));
        SCOPED_TRACE(mark);
        EXPECT_EQ(i.r.code, 0) << i.r.err;
        EXPECT_EQ(asked(i.source), three_questions) << i.r.err;
        EXPECT_NE(i.r.err.find("a Word document: 3 of 3 questions"), std::string::npos) << i.r.err;
    }
}

TEST(documents, word_tables_and_answer_keys) {
    // Each body is the Python that docx_file() pastes into its script, and questions is what
    // asked() must then give. In the key case "1. b 2. a 3. d" picks the second, first and fourth
    // choices: Mars, Ice and Eight. In the cell case, n // 2 and n % 2 place choice 1, Mars, in
    // row 0, column 1.
    struct {
        const char* name;
        std::string body;
        std::vector<std::string> questions;
    } cases[] = {
        // A question a row, the right one named in a column of its own.
        {"rows.docx",
         "t = d.add_table(rows=3, cols=6)\n"
         "for r, cells in enumerate([['Question', 'A', 'B', 'C', 'D', 'Answer'],\n"
         "                           ['Which planet is red?', 'Venus', 'Mars', 'Earth', 'Moon', 'B'],\n"
         "                           ['What is frozen water?', 'Ice', 'Steam', 'Salt', 'Sand', 'A']]):\n"
         "    for c, text in enumerate(cells): t.cell(r, c).text = text\n",
         {"Which planet is red? = Mars", "What is frozen water? = Ice"}},
        // A choice a cell under the question, the right one in bold.
        {"cells.docx",
         "d.add_paragraph('1. Which planet is red?')\n"
         "t = d.add_table(rows=2, cols=2)\n"
         "for n, text in enumerate(['Venus', 'Mars', 'Earth', 'Moon']):\n"
         "    r = t.cell(n // 2, n % 2).paragraphs[0].add_run(text)\n"
         "    r.bold = n == 1\n"
         "d.add_paragraph('2. What is frozen water?')\n"
         "t = d.add_table(rows=2, cols=2)\n"
         "for n, text in enumerate(['Ice', 'Steam', 'Salt', 'Sand']):\n"
         "    r = t.cell(n // 2, n % 2).paragraphs[0].add_run(text)\n"
         "    r.bold = n == 0\n",
         {"Which planet is red? = Mars", "What is frozen water? = Ice"}},
        // No marks: the key at the end, matched by number.
        {"key.docx",
         listed("none") + "d.add_paragraph('Answer key')\nd.add_paragraph('1. b  2. a  3. d')\n",
         {"Which planet is red? = Mars", "What is frozen water? = Ice",
          "How many legs has a spider? = Eight"}},
        // In Spanish, the right one in bold.
        {"espanol.docx",
         "for q, cs, right in [('¿Cuál es la capital de España?', ['Lisboa', 'Madrid', 'París', 'Roma'], 1),\n"
         "                     ('¿Qué animal ladra?', ['El perro', 'El gato', 'El pez', 'La vaca'], 0)]:\n"
         "    item(q, 0)\n"
         "    for i, c in enumerate(cs): item(c, 1, 'bold' if i == right else None)\n",
         {"¿Cuál es la capital de España? = Madrid", "¿Qué animal ladra? = El perro"}},
    };
    for (const auto& c : cases) {
        imported i = import_file(docx_file(c.name, c.body));
        SCOPED_TRACE(c.name);
        EXPECT_EQ(i.r.code, 0) << i.r.err;
        EXPECT_EQ(asked(i.source), c.questions) << i.r.err << i.source;
    }
    // Reads again the document that the loop left at this path, so it must come after the loop.
    // The questions alone would not show that the key was what told the right choices; the message
    // does.
    imported keyed = import_file(temp("key.docx"));
    EXPECT_NE(keyed.r.err.find("the right one told by the answer key at the end"), std::string::npos) << keyed.r.err;
}

// Bold and highlighting are mixed within one list, so each question must be settled by its own
// mark. The heading paragraph before the list must not be taken for a question, which the count of
// 3 of 3 bears out.
TEST(documents, opendocument_lists_and_marks_in_german) {
    const std::string body =
        "<text:p>Erdkunde</text:p><text:list text:style-name=\"L1\">" +
        odt_question("Welcher Planet ist rot?", {"Venus", "Mars", "Erde", "Mond"}, 1, "B") +
        odt_question("Wie heißt die Hauptstadt von Österreich?", {"Wien", "Graz", "Linz", "Salzburg"}, 0, "H") +
        odt_question("Wie viele Beine hat eine Spinne?", {"Sechs", "Vier", "Zehn", "Acht"}, 3, "B") + "</text:list>";
    imported i = import_file(odt_file("deutsch.odt", body));
    EXPECT_EQ(i.r.code, 0) << i.r.err;
    EXPECT_EQ(asked(i.source),
              (std::vector<std::string>{"Welcher Planet ist rot? = Mars",
                                        "Wie heißt die Hauptstadt von Österreich? = Wien",
                                        "Wie viele Beine hat eine Spinne? = Acht"}))
        << i.r.err << i.source;
    EXPECT_NE(i.r.err.find("an OpenDocument text: 3 of 3 questions"), std::string::npos) << i.r.err;
}

TEST(documents, what_cannot_be_read_is_one_clear_error) {
    // The lengths are given because the literals hold NUL bytes: built from the pointer alone, the
    // second string would end after its first letter. Its 24 bytes are twelve letters, each
    // followed by a NUL.
    std::string old_word = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(500, '\0') +
                           std::string("W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0", 24) + std::string(500, '\0');
    struct {
        std::string path;
        const char* told;
    } cases[] = {
        {docx_file("unmarked.docx", listed("none")),
         "a Word document with questions and choices, but nothing that tells the right choice: set it in bold"},
        {written("old.doc", old_word), "looks like a Word 97-2003 document (.doc), which is not a question pack: save "
                                       "it as a Word document (.docx)"},
    };
    // A refused file must give exit code 1 and exactly one error, so that the advice is not buried
    // under others that follow from the same cause.
    for (const auto& c : cases) {
        imported i = import_file(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(i.r.code, 1);
        EXPECT_NE(i.r.err.find(c.told), std::string::npos) << i.r.err;
        EXPECT_EQ(count_errors(i.r.err), 1) << i.r.err;
    }
}

TEST(documents, pdf_pages_are_read_a_column_at_a_time_and_a_scan_is_told) {
    // Makes a one-page PDF by running the body between the opening of the canvas and its saving.
    // Unlike in docx_file(), no newline is added after the body, so it must end with its own.
    auto pdf = [](const std::string& name, const std::string& body) {
        const std::string path = temp(name);
        written(name + ".py", "import sys\nfrom reportlab.pdfgen import canvas\nc = canvas.Canvas(sys.argv[1])\n" + body +
                                  "c.showPage()\nc.save()\n");
        run_result r = run("/usr/bin/python3 " + temp(name + ".py") + " " + path);
        EXPECT_EQ(r.code, 0) << r.err;
        return path;
    };
    // Two questions a column; a line of the right column beside each of the left.
    imported i = import_file(
        pdf("columns.pdf",
            "qs = [('Which planet is red?', ['Venus', 'Mars', 'Earth', 'Moon'], 1),\n"
            "      ('What is frozen water?', ['Ice', 'Steam', 'Salt', 'Sand'], 0),\n"
            "      ('How many legs has a spider?', ['Six', 'Four', 'Ten', 'Eight'], 3),\n"
            "      ('Which gas do we breathe?', ['Oxygen', 'Neon', 'Argon', 'Helium'], 0)]\n"
            "for n, (q, cs, right) in enumerate(qs):\n"
            "    x, y = 50 + (n // 2) * 300, 780 - (n % 2) * 120\n"
            "    c.setFont('Helvetica', 11)\n"
            "    c.drawString(x, y, '%d. %s' % (n + 1, q))\n"
            "    for k, ch in enumerate(cs):\n"
            "        c.setFont('Helvetica-Bold' if k == right else 'Helvetica', 11)\n"
            "        c.drawString(x + 15, y - 16 - 14 * k, '%s) %s' % ('abcd'[k], ch))\n"));
    EXPECT_EQ(i.r.code, 0) << i.r.err;
    // Questions 1 and 2 start at x = 50 and questions 3 and 4 at x = 350, both pairs at heights
    // 780 and 660. Question 1 thus shares each of its lines with question 3, and a reader going
    // straight across the page would mix their choices. The order expected here holds only if the
    // left column is read to its end first.
    EXPECT_EQ(asked(i.source), (std::vector<std::string>{"Which planet is red? = Mars", "What is frozen water? = Ice",
                                                          "How many legs has a spider? = Eight",
                                                          "Which gas do we breathe? = Oxygen"}))
        << i.r.err << i.source;
    EXPECT_NE(i.r.err.find("a PDF document: 4 of 4 questions"), std::string::npos) << i.r.err;
    // The only mark on the page is the change of font from Helvetica to Helvetica-Bold.
    EXPECT_NE(i.r.err.find("told by bold"), std::string::npos) << i.r.err;

    // A filled rectangle and no text at all is enough to stand for a scanned page, with no picture
    // needed.
    imported scan = import_file(pdf("scan.pdf", "c.rect(50, 50, 400, 600, fill=1)\n"));
    EXPECT_EQ(scan.r.code, 1);
    EXPECT_NE(scan.r.err.find("error: the PDF holds pictures of pages, not text"), std::string::npos) << scan.r.err;
    EXPECT_EQ(count_errors(scan.r.err), 1) << scan.r.err;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack import on 10,000 questions in each format it reads, as the
// command does it: read the file, leave out what cannot be played (laid out
// with the game's own windows), look for duplicates, write our source. The
// generated files hold what real ones hold: other question types, characters
// with and without plain forms, over-long words, repeated answers, HTML. The
// counters say how many questions were taken and skipped. Every format the
// tool reads is measured, a classroom template as CSV and as a workbook.
#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "pack/checks/findings.h"
#include "pack/checks/playable.h"
#include "pack/readers/formats.h"
#include "pack/readers/json.h"
#include "pack/readers/source.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace {

// Measures the import of generated question files, from their bytes to the written source. One
// function makes question n, the same each time, and a writer for each text format and the
// workbook puts those questions in that format's form, so that the rates can be compared; the PDF
// has simpler questions of its own. The shared import function reads, examines and writes in the
// timed loop, after the bytes have been made. The memory benchmarks follow the same path, but
// reset the process's peak before the import and read it afterwards, so they depend on Linux's
// /proc.
constexpr int questions = 10000;

// The right answer and the wrong ones stay filled in for a true/false question as well, so each
// writer has to look at the flag and choose what to put in their place.
struct question {
    std::string q, right, wrong[3];
    bool true_false = false;
};

// Sixteen entries, the number the index calculations in make() count on.
const char* const topics[] = {"river", "mountain", "painter", "composer", "element", "planet", "battle", "novel",
                              "island", "capital", "poet",     "inventor", "dance",   "bird",   "dish",   "game"};

// Question n of a large pack: most plain, some that cannot be played.
question make(int n) {
    std::string k = std::to_string(n);
    question q;
    std::string topic = topics[n % 16];
    // For n = 37 the topic is entry 5 and the list entry 37 / 16 = 2: "Which planet is known as
    // number 37 in the painter list of 37?" The number keeps the texts of different questions
    // apart.
    q.q = "Which " + topic + " is known as number " + k + " in the " + topics[(n / 16) % 16] + " list of " +
          std::to_string(n % 97) + "?";
    q.right = "The " + topic + " " + k;
    // The next three topics, round the end of the table: for n = 37 battle, novel and island.
    // Offsets 1 to 3 out of 16 never come back to the right answer's topic.
    for (int w = 0; w < 3; ++w) q.wrong[w] = "The " + std::string(topics[(n + w + 1) % 16]) + " " + k;
    // Each special case comes once in 20, so 10,000 questions hold 500 of each and 7000 plain
    // ones. The cases replace parts of the question built above, which therefore has to be
    // complete.
    switch (n % 20) {
    case 0: q.true_false = true; break;                                               // another type
    case 1: q.q += " (\xce\xb1\xce\xbb\xcf\x86\xce\xb1)"; break;                       // Greek: no plain form
    case 2: q.q = "Caf\xc3\xa9 cr\xc3\xa8me n\xc2\xb2 " + k + ": " + q.q; break;        // plain forms
    case 3: q.wrong[1] = q.right; break;                                              // an answer repeated
    case 4: q.wrong[2] = std::string(61, 'w'); break;                                 // a word too long
    case 5:  // an answer that does not fit its window, typographic marks around it
        q.wrong[0] = "\xe2\x80\x9c" + k + "\xe2\x80\x9d \xe2\x80\x93";
        // Adds 25 * 6 = 150 characters in words of five letters, so it is the whole answer that is
        // too long, not one word as in the case before.
        for (int w = 0; w < 25; ++w) q.wrong[0] += " MMMMM";
        break;
    default: break;
    }
    return q;
}

// Quotes are put around a field with a comma, a quote or a line break, and a quote inside is
// doubled: say "yes" becomes "say ""yes""". Other fields go out as they are.
std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Puts a backslash before the characters that are GIFT syntax. Question 2 has a colon after its
// number, so "2: Which" becomes "2\: Which"; without it the reader could take the text for markup.
std::string gift_text(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// Turning quotes into entities also keeps them from ending the JSON string. Nothing else needs
// escaping, because make() produces no backslashes or control characters.
std::string json_text(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"') out += "&quot;";  // as the API sends it
        else if (c == '\'') out += "&#039;";
        else out += c;
    }
    return out;
}

// `count` questions, in parts of 2000 or in one category.
std::string make_gift(int count = questions, bool parts = true) {
    std::string out;
    for (int n = 0; n < count; ++n) {
        question q = make(n);
        // A category holds for the questions after it: 10,000 questions give parts 1 to 5,
        // starting at 0, 2000, 4000, 6000 and 8000.
        if (parts && n % 2000 == 0) out += "$CATEGORY: $course$/top/Part " + std::to_string(n / 2000 + 1) + "\n\n";
        // Every seventh question is marked as HTML. The mark and the tags stay outside gift_text,
        // which would otherwise escape characters of the markup if it had any.
        out += "::Q" + std::to_string(n) + "::" + (n % 7 == 0 ? "[html]<p>" + gift_text(q.q) + "</p>" : gift_text(q.q));
        if (q.true_false) {
            out += " {TRUE}\n\n";
            continue;
        }
        // The text after # is feedback and %-50% is a weight, neither of them part of the answer,
        // so the reader has both to take off. The blank line at the end separates the questions.
        out += " {\n\t=" + gift_text(q.right) + "#Right\n";
        for (const std::string& w : q.wrong) out += "\t~%-50%" + gift_text(w) + "\n";
        out += "}\n\n";
    }
    return out;
}

std::string make_aiken() {
    std::string out;
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        out += q.q + "\n";
        if (q.true_false) {
            out += "A. True\nB. False\nANSWER: A\n\n";
            continue;
        }
        // The right answer moves through the four places while w counts the wrong ones used. For n
        // = 6 it takes place 2, so the order is wrong 0, wrong 1, right, wrong 2 and the line says
        // ANSWER: C. Other writers place their answers in the same way.
        int right = n % 4;
        for (int c = 0, w = 0; c < 4; ++c)
            out += std::string(1, static_cast<char>('A' + c)) + ") " + (c == right ? q.right : q.wrong[w++]) + "\n";
        out += "ANSWER: " + std::string(1, static_cast<char>('A' + right)) + "\n\n";
    }
    return out;
}

// The shape of an Open Trivia Database reply. The right answer has a field of its own here, so no
// position has to be worked out.
std::string make_opentdb() {
    std::string out = "{\"response_code\":0,\"results\":[";
    static const char* const levels[] = {"easy", "medium", "hard"};
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        if (n) out += ",";
        out += "{\"type\":\"" + std::string(q.true_false ? "boolean" : "multiple") + "\",\"difficulty\":\"" +
               levels[n % 3] + "\",\"category\":\"General\",\"question\":\"" + json_text(q.q) +
               "\",\"correct_answer\":\"" + json_text(q.true_false ? "True" : q.right) + "\",\"incorrect_answers\":[";
        // A boolean question has one wrong answer in its list instead of three.
        if (q.true_false)
            out += "\"False\"";
        else
            out +=
                "\"" + json_text(q.wrong[0]) + "\",\"" + json_text(q.wrong[1]) + "\",\"" + json_text(q.wrong[2]) + "\"";
        out += "]}";
    }
    return out + "]}";
}

std::string make_csv() {
    // Starts with a UTF-8 byte order mark and ends its rows with CR LF, as spreadsheet exports do.
    // The mark stands right before the first heading, so a reader that keeps it would not see "id"
    // there.
    std::string out = "\xEF\xBB\xBFid,Question,Option A,Option B,Option C,Option D,Answer,Category\r\n";
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        out += std::to_string(n) + "," + csv_field(q.q) + ",";
        // A true/false question has n divisible by 20 and so by 4: its one filled option is A,
        // options B to D are empty and the answer is A.
        int right = n % 4;
        for (int c = 0, w = 0; c < 4; ++c)
            out += csv_field(c == right ? q.right : q.true_false ? "" : q.wrong[w++]) + ",";
        out += std::string(1, static_cast<char>('A' + right)) + ",Part " + std::to_string(n / 2000 + 1) + "\r\n";
    }
    return out;
}


// Enough for text between tags; quotes would need escaping only inside attributes, where this is
// not used.
std::string xml_text(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

// Returns the string with its quotes around it, unlike json_text. Quotes are the one thing
// escaped, which is enough for the texts made here.
std::string json_string(const std::string& s) {
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

// Five-choice questions, as course exports hold them, every 10th.
bool five_choices(int n) { return n % 10 == 7; }

std::string make_moodle_xml() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        // Moodle gives a category as a question of its own type, which applies to the questions
        // after it. The reader must not count these five entries as questions.
        if (n % 2000 == 0)
            out += "<question type=\"category\"><category><text>$course$/top/Part " + std::to_string(n / 2000 + 1) +
                   "</text></category></question>\n";
        if (q.true_false) {
            out += "<question type=\"truefalse\"><name><text>Q" + std::to_string(n) +
                   "</text></name><questiontext format=\"html\"><text>" + xml_text(q.q) +
                   "</text></questiontext><answer fraction=\"100\"><text>true</text></answer>"
                   "<answer fraction=\"0\"><text>false</text></answer></question>\n";
            continue;
        }
        // The question's HTML stands in CDATA here and needs no escaping, as long as it has no
        // "]]>"; the true/false questions above use escaped text instead. So both ways of writing
        // text in XML are read. The fraction of 100 marks the right answer.
        out += "<question type=\"multichoice\"><name><text>Q" + std::to_string(n) +
               "</text></name><questiontext format=\"html\"><text><![CDATA[<p>" + q.q +
               "</p>]]></text></questiontext><single>true</single>\n<answer fraction=\"100\" format=\"html\"><text>" +
               xml_text(q.right) + "</text><feedback><text>Yes</text></feedback></answer>\n";
        for (const std::string& w : q.wrong) out += "<answer fraction=\"0\"><text>" + xml_text(w) + "</text></answer>\n";
        // A remainder of 7 by 10 means 7 or 17 by 20, so the fifth choice falls on questions that
        // make() left plain, and it is the number of choices alone that sets them apart.
        if (five_choices(n)) out += "<answer fraction=\"-25\"><text>None of these</text></answer>\n";
        out += "</question>\n";
    }
    return out + "</quiz>\n";
}

std::string make_qti() {
    std::string out = "<?xml version=\"1.0\"?>\n<questestinterop><assessment ident=\"a\" title=\"Bench\">"
                      "<section ident=\"root_section\">\n";
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        out += "<item ident=\"i" + std::to_string(n) + "\" title=\"Q" + std::to_string(n) + "\">";
        // The type in the metadata is the one thing that marks a true/false question in this
        // format: its four choices are written as for the others.
        if (q.true_false)
            out += "<itemmetadata><qtimetadata><qtimetadatafield><fieldlabel>question_type</fieldlabel>"
                   "<fieldentry>true_false_question</fieldentry></qtimetadatafield></qtimetadata></itemmetadata>";
        // The paragraph tags are escaped along with the text, so the reader first undoes the XML
        // and then finds HTML in the result.
        out += "<presentation><material><mattext texttype=\"text/html\">" + xml_text("<p>" + q.q + "</p>") +
               "</mattext></material><response_lid ident=\"r\" rcardinality=\"Single\"><render_choice>";
        int right = n % 4;
        for (int c = 0, w = 0; c < 4; ++c)
            out += "<response_label ident=\"" + std::to_string(c) + "\"><material><mattext>" +
                   xml_text(c == right ? q.right : q.wrong[w++]) + "</mattext></material></response_label>";
        // The right choice is named by its ident, not by its text or letter: for n = 6 the value
        // is 2, the ident of the third label. The score of 100 is what makes that condition the
        // right one.
        out += "</render_choice></response_lid></presentation><resprocessing><respcondition><conditionvar>"
               "<varequal respident=\"r\">" + std::to_string(right) +
               "</varequal></conditionvar><setvar action=\"Set\">100</setvar></respcondition></resprocessing></item>\n";
    }
    return out + "</section></assessment></questestinterop>\n";
}

std::string make_quiz_json() {
    std::string out = "{\"title\": \"Bench\", \"questions\": [\n";
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        int right = n % 4;
        std::vector<std::string> options;
        // For a true/false question these four are thrown away and replaced on the next line,
        // where "True" stands first; the answer written below is then 0.
        for (int c = 0, w = 0; c < 4; ++c) options.push_back(c == right ? q.right : q.true_false ? "" : q.wrong[w++]);
        if (q.true_false) options = {"True", "False"};
        // Added at the end, so the index of the right answer still holds.
        if (five_choices(n)) options.push_back("None of these");
        out += std::string(n ? ",\n" : "") + "{\"question\": " + json_string(q.q) + ", \"category\": \"Part " +
               std::to_string(n / 2000 + 1) + "\", \"options\": [";
        for (std::size_t i = 0; i < options.size(); ++i) out += (i ? ", " : "") + json_string(options[i]);
        // The index counts from 0, unlike the template's answer number, which counts from 1.
        out += "], \"answer\": " + std::to_string(q.true_false ? 0 : right) + "}";
    }
    return out + "\n]}\n";
}

// Quiz JSON in another vocabulary, as the shape inference reads it: Dutch
// keys, levels of questions, choices as objects of a label and a text, the
// right one by its label.
std::string make_inferred(int count = questions) {
    std::string out = "{\"niveaus\": [";
    for (int n = 0; n < count; ++n) {
        question q = make(n);
        // Each level after the first closes the one before it. Question 0 opens the first, so the
        // closing brackets at the end match when there is at least one question.
        if (n % 2000 == 0)
            out += std::string(n ? "]}, " : "") + "{\"naam\": \"Deel " + std::to_string(n / 2000 + 1) + "\", \"vragen\": [";
        else
            out += ",";
        int right = n % 4;
        std::vector<std::string> options;
        for (int c = 0, w = 0; c < 4; ++c) options.push_back(c == right ? q.right : q.true_false ? "" : q.wrong[w++]);
        // Put in place of the four options, with "Waar" first, so the letter written below is A
        // for these.
        if (q.true_false) options = {"Waar", "Niet waar"};
        out += "\n{\"vraag\": " + json_string(q.q) + ", \"opties\": [";
        for (std::size_t i = 0; i < options.size(); ++i)
            out += std::string(i ? ", " : "") + "{\"optie\": \"" + static_cast<char>('A' + i) + "\", \"tekst\": " +
                   json_string(options[i]) + "}";
        out += "], \"antwoord\": \"" + std::string(1, static_cast<char>('A' + (q.true_false ? 0 : right))) + "\"}";
    }
    // Closes, in order, the last level's questions, that level, the list of levels and the whole
    // object.
    return out + "]}]}\n";
}

std::string make_markdown() {
    std::string out = "# Bench\n\n";
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        if (n % 2000 == 0) out += "## Part " + std::to_string(n / 2000 + 1) + "\n\n";
        int right = n % 4;
        // Two styles in one file: odd questions are headings with task lists, where [x] marks the
        // right choice; even ones are numbered, with letters and an answer line. The reader has to
        // tell them apart question by question.
        if (n % 2) {
            out += "### " + q.q + "\n\n";
            for (int c = 0, w = 0; c < 4; ++c)
                out += std::string(c == right ? "- [x] " : "- [ ] ") +
                       (c == right ? q.right : q.true_false ? "True" : q.wrong[w++]) + "\n";
        } else {
            out += std::to_string(n + 1) + ". " + q.q + "\n\n";
            for (int c = 0, w = 0; c < 4; ++c)
                out += std::string(1, static_cast<char>('A' + c)) + ") " +
                       (c == right ? q.right : q.true_false ? "True" : q.wrong[w++]) + "\n";
            out += "\n**Answer:** " + std::string(1, static_cast<char>('A' + right)) + "\n";
        }
        out += "\n";
    }
    return out;
}

// The right answer is given by its text after ^, not by a letter, so the reader has to find the
// choice that matches. Question 3 repeats its right answer: "The composer 3" stands at both B and
// D.
std::string make_trivia_text() {
    std::string out;
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        if (q.true_false) {
            out += "#Q " + q.q + "\n^ True\nA True\nB False\n\n";
            continue;
        }
        out += "#Q " + q.q + "\n^ " + q.right + "\n";
        int right = n % 4;
        for (int c = 0, w = 0; c < 4; ++c)
            out += std::string(1, static_cast<char>('A' + c)) + " " + (c == right ? q.right : q.wrong[w++]) + "\n";
        out += "\n";
    }
    return out;
}

// Labelled text as exam dumps are typed, in thirds: a word before each
// question and an answer line in Spanish, the right choice marked on its
// line, and lettered choices with a key at the end of the file.
std::string make_labelled_text() {
    std::string out, key;
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        // Cuts the file in three: questions 0 to 3333 have style 0, 3334 to 6666 style 1 and the
        // rest style 2, as 3333 * 3 / 10000 is 0 and 3334 * 3 / 10000 is 1.
        int right = n % 4, style = n * 3 / questions;
        out += style == 0 ? "PREGUNTA " + std::to_string(n + 1) + ": " + q.q + "\n" : std::to_string(n + 1) + ". " + q.q + "\n";
        for (int c = 0, w = 0; c < 4; ++c) {
            std::string text = c == right ? q.right : q.true_false ? "True" : q.wrong[w++];
            // The middle third has small letters with a bracket and the mark on the right choice;
            // the other two have capitals with a full stop.
            out += std::string(1, static_cast<char>((style == 1 ? 'a' : 'A') + c)) + (style == 1 ? ") " : ". ") + text +
                   (style == 1 && c == right ? " (correcta)" : "") + "\n";
        }
        if (style == 0) out += "Respuesta: " + std::string(1, static_cast<char>('A' + right)) + " (ver el libro)\n";
        // Collected now and written after the last question. Numbers are those printed before the
        // questions: n = 6667 has remainder 3 by 4 and gives "6668-D". The reader can settle these
        // answers only at the end of the file.
        if (style == 2) key += std::to_string(n + 1) + "-" + std::string(1, static_cast<char>('A' + right)) + " ";
        out += "\n";
    }
    return out + "Clave\n" + key + "\n";
}

// A quiz service's template: title rows, numbered answers, the right one by its number.
std::string make_template_csv() {
    // Three title rows come before the headings, and the first heading is empty, so the reader has
    // to look for the heading row and cannot take the first one.
    std::string out = "Quiz template,,,,,,,\nOne question a row,,,,,,,\n,,,,,,,\n"
                      ",Question - max 120 characters,Answer 1 - max 75 characters,Answer 2 - max 75 characters,"
                      "Answer 3 (Optional),Answer 4 (Optional),Time limit (sec),Correct answer(s)\n";
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        int right = n % 4;
        out += std::to_string(n + 1) + "," + csv_field(q.q);
        // A true/false question gets its right answer in the first place, "Yes" in the second and
        // nothing in the two optional columns.
        for (int c = 0, w = 0; c < 4; ++c)
            out += "," + csv_field(c == right ? q.right : q.true_false ? (c < 2 ? "Yes" : "") : q.wrong[w++]);
        out += ",20," + std::to_string(right + 1) + "\n";
    }
    return out;
}

// The same template as a workbook, written with libxlsxwriter and read back.
std::string make_xlsx() {
    std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/marvolan_bench.xlsx";
    lxw_workbook* wb = workbook_new(path.c_str());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Quiz");
    worksheet_write_string(ws, 0, 0, "Quiz template", nullptr);
    const char* head[] = {"", "Question - max 120 characters", "Answer 1", "Answer 2", "Answer 3 (Optional)",
                          "Answer 4 (Optional)", "Time limit (sec)", "Correct answer(s)"};
    // The headings go in row index 2, below the title and an empty row, and question n goes in row
    // n + 3.
    for (lxw_col_t c = 0; c < 8; ++c) worksheet_write_string(ws, 2, c, head[c], nullptr);
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        lxw_row_t r = static_cast<lxw_row_t>(n + 3);
        int right = n % 4;
        // Written as a number, like the time limit and the right answer's place, so the reader
        // also has to handle cells that hold no text.
        worksheet_write_number(ws, r, 0, n + 1, nullptr);
        worksheet_write_string(ws, r, 1, q.q.c_str(), nullptr);
        for (int c = 0, w = 0; c < 4; ++c) {
            std::string a = c == right ? q.right : q.true_false ? (c < 2 ? "Yes" : "") : q.wrong[w++];
            // An empty answer gets no cell at all, so in such rows the reader must go by the
            // cells' column references and not count cells.
            if (!a.empty()) worksheet_write_string(ws, r, static_cast<lxw_col_t>(2 + c), a.c_str(), nullptr);
        }
        worksheet_write_number(ws, r, 6, 20, nullptr);
        worksheet_write_number(ws, r, 7, right + 1, nullptr);
    }
    // The file is written by this call, which also frees the workbook; it has to come before the
    // file is opened for reading.
    workbook_close(wb);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::remove(path.c_str());
    return bytes.str();
}

// The bytes are complete when this is called, so making them is not timed. The name must be one
// that format_by_name knows. The file is not read from disk here: the loop starts with its
// contents in memory.
void import_bench(benchmark::State& state, const char* name, const std::string& bytes) {
    format f = format_by_name(name);
    // MARVOLAN_PACK_BENCH_DIR=dir keeps the generated files there, to be checked by the tool itself.
    if (const char* dir = std::getenv("MARVOLAN_PACK_BENCH_DIR"))
        std::ofstream(std::string(dir) + "/large_" + name +
                          std::string(f->extensions.empty() ? ".txt" : f->extensions.front()),
                      std::ios::binary)
            << bytes;
    // The back end is installed before the screen is made, and both stay alive for the whole loop.
    headless::backend hb;
    platform::install(&hb);
    screen s;
    std::size_t taken = 0, skipped = 0;
    for (auto _ : state) {
        // New for each iteration: reading and examining both add to what they are given, so a kept
        // list or pack would carry results over into the next import.
        std::vector<problem> problems;
        pack p;
        import_options o;
        o.name = "bench";
        read_pack(bytes, f, o, p, problems);
        // Works on the pack that read_pack filled and adds its problems to the same list, so it
        // must come after the reading and before the source is written.
        examine(true, p, take_options{}, problems);
        std::string source = write_source(p);
        benchmark::DoNotOptimize(source);
        benchmark::DoNotOptimize(at_most_of_a_kind(problems, false));
        taken = question_count(p);
        // Back to zero, so that the counter shows one import and not the sum over the iterations.
        skipped = 0;
        for (const problem& pr : problems) skipped += pr.skipped;
    }
    state.counters["taken"] = static_cast<double>(taken);
    state.counters["skipped"] = static_cast<double>(skipped);
    // Counts all the questions in the file, with the skipped ones, since they cost time too.
    state.SetItemsProcessed(state.iterations() * questions);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The writer runs as the argument is made, before the timed loop. The library may call a benchmark
// several times to settle on its iteration count, and the text is then made anew each time.
void BM_import_gift(benchmark::State& state) { import_bench(state, "gift", make_gift()); }
void BM_import_aiken(benchmark::State& state) { import_bench(state, "aiken", make_aiken()); }
void BM_import_opentdb(benchmark::State& state) { import_bench(state, "opentdb", make_opentdb()); }
void BM_import_csv(benchmark::State& state) { import_bench(state, "csv", make_csv()); }
void BM_import_moodle_xml(benchmark::State& state) { import_bench(state, "moodle", make_moodle_xml()); }
void BM_import_qti(benchmark::State& state) { import_bench(state, "qti", make_qti()); }
void BM_import_quiz_json(benchmark::State& state) { import_bench(state, "json", make_quiz_json()); }
// The same reader name as the quiz JSON above; what differs is the vocabulary of the file.
void BM_import_inferred(benchmark::State& state) { import_bench(state, "json", make_inferred()); }
// The floor of the inferred import: the same file parsed, nothing inferred.
void BM_parse_inferred_floor(benchmark::State& state) {
    std::string bytes = make_inferred();
    for (auto _ : state) {
        // A new value for each parse, so letting the parsed tree go is part of the time as well.
        json::value v;
        json::error e;
        benchmark::DoNotOptimize(json::parse(bytes, v, e));
    }
    state.SetItemsProcessed(state.iterations() * questions);
}
void BM_import_markdown(benchmark::State& state) { import_bench(state, "markdown", make_markdown()); }
void BM_import_trivia_text(benchmark::State& state) { import_bench(state, "trivia", make_trivia_text()); }
void BM_import_labelled_text(benchmark::State& state) { import_bench(state, "labelled", make_labelled_text()); }
void BM_import_template_csv(benchmark::State& state) { import_bench(state, "csv", make_template_csv()); }
void BM_import_xlsx(benchmark::State& state) { import_bench(state, "xlsx", make_xlsx()); }
// An exam paper of `pages` pages, made with python3-reportlab: eight
// numbered questions a page in two columns, the right choice in bold.
std::string make_pdf(int pages) {
    const std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    const std::string path = dir + "/marvolan_bench.pdf", script = dir + "/marvolan_bench_pdf.py";
    // Four questions in each of two columns make eight a page, so 200 pages hold 1600. Numbers
    // start at 1 and the bold choice is n % 4: question 1 has b in bold, with the rivers 4 to 7 as
    // its choices. The stream closes at the end of this statement, before the script is run.
    std::ofstream(script) << "import sys\n"
                             "from reportlab.pdfgen import canvas\n"
                             "c = canvas.Canvas(sys.argv[1])\n"
                             "n = 0\n"
                             "for page in range(" << pages << "):\n"
                             "    for col in range(2):\n"
                             "        y = 800\n"
                             "        for q in range(4):\n"
                             "            n += 1\n"
                             "            c.setFont('Helvetica', 10)\n"
                             "            c.drawString(40 + col * 280, y, '%d. Which river is number %d of the list?' % (n, n))\n"
                             "            y -= 14\n"
                             "            for i in range(4):\n"
                             "                c.setFont('Helvetica-Bold' if i == n % 4 else 'Helvetica', 10)\n"
                             "                c.drawString(55 + col * 280, y, '%s) The river %d' % ('abcd'[i], n * 4 + i))\n"
                             "                y -= 13\n"
                             "            y -= 20\n"
                             "    c.showPage()\n"
                             "c.save()\n";
    // An empty string tells the caller that Python or its library could not make the file.
    if (std::system(("/usr/bin/python3 " + script + " " + path).c_str()) != 0) return "";
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::remove(path.c_str());
    std::remove(script.c_str());
    return bytes.str();
}

// The process's largest resident size since the last reset_peak(), in MB.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }
// The VmHWM line gives the peak in kB: 204800 kB comes out as 200. strtod starts after the six
// characters of the label and skips the blanks itself. Without that line the result is 0.
double peak_mb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024;
    return 0;
}

// One category of 100,000 or 300,000 questions made into stages of the
// game's size, as the command does it: the file is let go once read. peak_MB
// is the process's largest resident size from the file's reading on, the
// file itself included.
void BM_import_one_huge_stage(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    headless::backend hb;
    platform::install(&hb);
    screen s;
    double peak = 0;
    std::size_t stages = 0, taken = 0;
    for (auto _ : state) {
        // The clock stands still while the file is made; only what follows ResumeTiming is
        // measured.
        state.PauseTiming();
        // Without category lines, all the questions fall into one category, and the importer has
        // to divide it.
        std::string bytes = make_gift(count, false);
        bytes.shrink_to_fit();
        // Comes after the file has been made and shrunk, so that the memory used in building it is
        // not taken for the import's.
        reset_peak();
        state.ResumeTiming();
        std::vector<problem> problems;
        pack p;
        import_options o;
        o.name = "bench";
        read_pack(bytes, format_by_name("gift"), o, p, problems);
        // The swap hands the buffer to a temporary that frees it at once; clear() would keep the
        // memory. Nothing after this may look into the file's bytes.
        std::string().swap(bytes);
        examine(true, p, take_options{}, problems);
        std::string source = write_source(p);
        benchmark::DoNotOptimize(source);
        // Read while the pack, the problems and the source are still held. It is a high-water
        // mark, so it also covers memory that was let go earlier in the import.
        peak = peak_mb();
        stages = p.stages.size();
        taken = question_count(p);
    }
    state.counters["peak_MB"] = peak;
    state.counters["stages"] = static_cast<double>(stages);
    state.counters["taken"] = static_cast<double>(taken);
    state.SetItemsProcessed(state.iterations() * count);
}

// The inferred import of 10,000, 20,000 and 40,000 questions: peak_MB from
// the file's reading on, the file included, grows as the file does.
void BM_import_inferred_memory(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    headless::backend hb;
    platform::install(&hb);
    screen s;
    double peak = 0, file_mb = 0;
    std::size_t taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Here the bytes are kept until the iteration ends, unlike in the huge-stage benchmark, so
        // they count towards the peak all the way through.
        std::string bytes = make_inferred(count);
        bytes.shrink_to_fit();
        // Taken before the import, to set the peak against the file's own size at each count.
        file_mb = static_cast<double>(bytes.size()) / (1 << 20);
        reset_peak();
        state.ResumeTiming();
        std::vector<problem> problems;
        pack p;
        import_options o;
        o.name = "bench";
        read_pack(bytes, format_by_name("json"), o, p, problems);
        examine(true, p, take_options{}, problems);
        benchmark::DoNotOptimize(write_source(p));
        peak = peak_mb();
        taken = question_count(p);
    }
    state.counters["peak_MB"] = peak;
    state.counters["file_MB"] = file_mb;
    state.counters["taken"] = static_cast<double>(taken);
    state.SetItemsProcessed(state.iterations() * count);
}

// A PDF exam paper of 200 pages: peak_MB from its reading on, the file's size in file_MB.
void BM_import_pdf_200_pages(benchmark::State& state) {
    // Made once, outside the loop, as it takes a Python run. The bytes stay in memory and so are
    // part of the peak.
    const std::string bytes = make_pdf(200);
    if (bytes.empty()) {
        // Reports the benchmark as failed with this message and leaves the others to run; the
        // return is needed because SkipWithError does not end the function.
        state.SkipWithError("python3-reportlab could not make the PDF");
        return;
    }
    headless::backend hb;
    platform::install(&hb);
    screen s;
    double peak = 0;
    std::size_t taken = 0;
    for (auto _ : state) {
        reset_peak();
        std::vector<problem> problems;
        pack p;
        import_options o;
        o.name = "bench";
        read_pack(bytes, format_by_name("pdf"), o, p, problems);
        examine(true, p, take_options{}, problems);
        benchmark::DoNotOptimize(write_source(p));
        peak = peak_mb();
        taken = question_count(p);
    }
    state.counters["peak_MB"] = peak;
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1 << 20);
    state.counters["taken"] = static_cast<double>(taken);
}

// Without a fixed number of iterations, the library repeats the import until the time is steady
// enough to report.
BENCHMARK(BM_import_gift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_inferred)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_parse_inferred_floor)->Unit(benchmark::kMillisecond);
// One iteration for each size, because the peak and the counters describe a single import.
BENCHMARK(BM_import_inferred_memory)->Arg(10000)->Arg(20000)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_pdf_200_pages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_one_huge_stage)->Arg(100000)->Arg(300000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_aiken)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_opentdb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_moodle_xml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_qti)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_quiz_json)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_markdown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_trivia_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_labelled_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_template_csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_xlsx)->Unit(benchmark::kMillisecond);

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Labelled text: questions, choices in order and the right one, in the words
// and signs of any language, read from the file's own repeating shape.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pack/readers/labelled_text.h"

namespace {

struct reading {
    std::vector<std::string> taken;    // "question = right answer"
    std::vector<std::string> skipped;  // "line: why"
    std::string shape;
};

reading read_lines(const std::vector<marked_line>& lines, std::string_view kind = "labelled text") {
    reading r;
    pack p;
    std::vector<problem> problems;
    import_options o;
    o.name = "test";
    read_labelled_lines(lines, kind, o, p, problems, r.shape);
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) r.taken.push_back(b.lines[0].text + " = " + b.lines[1].text);
    for (const problem& q : problems)
        if (q.skipped) r.skipped.push_back(std::to_string(q.line) + ": " + q.text);
    return r;
}

reading read_text(const std::string& text) { return read_lines(text_lines(text)); }

std::string fixture(const std::string& name) {
    std::ifstream in(std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/labelled/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

using strings = std::vector<std::string>;

}  // namespace

TEST(labelled_text, reads_each_shape_in_its_own_words) {
    struct {
        const char* file;
        strings taken, skipped;
        const char* shape;
    } cases[] = {
        {"pregunta_es.txt",
         {"\u00bfCu\u00e1l es la capital de Francia? = Par\u00eds", "\u00bfCu\u00e1ntas patas tiene una ara\u00f1a? = Ocho"},
         {"15: question skipped: 2 choices, 1 right: the game asks one right and three or more wrong answers",
          "20: question skipped: 4 choices, none told right: no answer line after them, no mark on one, no answer key"},
         "labelled text: 3 of 4 questions, choices labelled 'A:' to 'D:', each question after 'PREGUNTA:', the right "
         "one told by answer lines 'CORRECTA:'"},
        {"pergunta_pt.txt",
         {"Qual \u00e9 o maior planeta do sistema solar? = J\u00fapiter", "Quem pintou a Mona Lisa? = Leonardo da Vinci"},
         {"15: question skipped: the answer line names a choice there is not ('a)' to 'd)')"},
         "labelled text: 2 of 3 questions, choices labelled 'a)' to 'd)', each question after 'Pergunta N:', the right "
         "one told by answer lines 'Resposta:'"},
        {"marked_dump_en.txt",
         {"What is the boiling point of water at sea level? = 100 \u00b0C", "Which gas do plants take in? = Carbon dioxide"},
         {"11: question skipped: 4 choices, 2 right: the game asks one right and three or more wrong answers"},
         "labelled text: 3 of 3 questions, choices labelled 'a)' to 'd)', the right one told by '(correct)' after the "
         "choice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        reading r = read_text(fixture(c.file));
        EXPECT_EQ(r.taken, c.taken);
        EXPECT_EQ(r.skipped, c.skipped);
        EXPECT_EQ(r.shape, c.shape);
    }
}

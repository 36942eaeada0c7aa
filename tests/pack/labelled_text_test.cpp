// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Labelled text: questions, choices in order and the right one, in the words
// and signs of any language, read from the file's own repeating shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pack/readers/labelled_text.h"

namespace {

// Checks read_labelled_lines from two sides. The first test reads fixture files through read_text
// and read_lines, which flatten the pack and its problems into strings, and compares these with a
// table of exact wording. The second has write_questions lay out known questions in a randomly
// drawn style, hands the marked lines straight to the reader and compares what comes back with
// what went in. The table thus holds down the messages and the shape's wording, while the
// generated files cover mixtures of labels, question heads and ways to tell the right answer.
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
    // Only problems that cost a question are kept. A plain warning is dropped, so the table test
    // neither sees it nor fails on it.
    for (const problem& q : problems)
        if (q.skipped) r.skipped.push_back(std::to_string(q.line) + ": " + q.text);
    return r;
}

reading read_text(const std::string& text) { return read_lines(text_lines(text)); }

// Read in binary so that line ends and UTF-8 bytes reach the reader as they are stored. A file
// that cannot be opened gives an empty string, and the test then fails on its comparisons, not
// here.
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
        // Both lists are compared whole and in file order; a skipped entry starts with the line
        // number the problem carries, so adding a line to a fixture shifts the numbers after it.
        strings taken, skipped;
        // The first number counts the questions whose right answer was told, not those taken. In
        // pregunta_es.txt it is 3 of 4: two are taken, one is told but has too few choices, and
        // one has no right answer told. A question with two right ones counts as well, hence 3 of
        // 3 beside a skipped question in boxes_de.md.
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
        {"boxes_de.md",
         {"Welche Stadt ist die Hauptstadt von Deutschland? = Berlin", "Wie viele Tage hat eine Woche? = Sieben"},
         {"9: question skipped: 4 choices, 2 right: the game asks one right and three or more wrong answers"},
         "labelled text: 3 of 3 questions, choices labelled '[ ]' and '[x]', the right one told by a ticked box"},
        {"italic_answer_it.md",
         {"Qual \u00e8 la capitale d'Italia? = Roma", "Quanti continenti ci sono? = Sette"},
         {"15: question skipped: the answer line names a choice there is not ('A.' to 'D.')"},
         "labelled text: 2 of 3 questions, choices labelled 'A.' to 'D.', the right one told by answer lines 'Answer:'"},
        {"signs_fr.txt",
         {"Quelle est la plus haute montagne de France ? = Le mont Blanc", "Combien de c\u00f4t\u00e9s a un hexagone ? = Six",
          "Quel fleuve traverse Paris ? = La Seine", "Quelle couleur a le ciel par beau temps ? = Bleu"},
         {"26: question skipped: 4 choices, none told right: no answer line after them, no mark on one, no answer key"},
         "labelled text: 4 of 5 questions, choices labelled 'a)' to 'd)', each question after 'QN.', the right one told by "
         "a sign after the choice (2), a sign before the label (1), answer lines 'R\u00e9ponse:' (1)"},
        {"key_vi.txt",
         {"Thu d\u00f4 cua Viet Nam l\u00e0 g\u00ec? = H\u00e0 Noi",  // made plain as the game draws it
          "S\u00f4ng n\u00e0o d\u00e0i nhat Viet Nam? = S\u00f4ng M\u00ea K\u00f4ng"},
         {"13: question skipped: 4 choices, none told right: no answer line after them, no mark on one, no answer key"},
         "labelled text: 2 of 3 questions, choices labelled 'A.' to 'D.', each question after 'C\u00e2u N:', the right one "
         "told by the answer key at the end"},
        {"key_lines_nl.txt",
         {"Welke stad is de hoofdstad van Nederland? = Amsterdam", "Hoeveel poten heeft een spin? = Acht"},
         {},
         "labelled text: 2 of 2 questions, choices labelled 'a)' to 'd)', the right one told by the answer key at the "
         "end"},
        {"verified_es.txt",
         {"\u00bfCu\u00e1l es el oc\u00e9ano m\u00e1s grande? = Pac\u00edfico",
          "\u00bfCu\u00e1ntos minutos tiene una hora? = Sesenta"},
         {"13: question skipped: 4 choices, 2 right: the game asks one right and three or more wrong answers"},
         "labelled text: 3 of 3 questions, choices labelled 'a.' to 'd.', the right one told by '(Verificado)' after the "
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

namespace {

// Holds a question both as it goes into a file and as it is read back. The writer needs exactly
// three wrong answers, as it lays out four choices.
struct generated {
    std::string q, right;
    std::vector<std::string> wrong;
};

// The size of this table, 18, is written out as a number wherever a word is drawn, as are 10, 6
// and 5 for the tables below. Taking an entry out without changing those numbers would read past
// the end, and an added one would never be drawn.
const char* const words[] = {"planeta", "Fluss", "rivière", "cidade", "montagna", "sông", "rzeka", "Berg", "océano",
                             "lago", "isla", "Stadt", "ville", "ponte", "torre", "forêt", "deserto", "Insel"};
// The blank at the end of "Réponse " puts a space before the colon, as French is typeset: "Réponse
// : b".
const char* const answer_words[] = {"Answer", "Respuesta", "Resposta", "Réponse ", "Antwort", "CORRECTA", "Đáp án",
                                    "Risposta", "Odpowiedź", "Svar"};
// A '#' stands for the question's number, so "Frage #" heads the third question as "Frage 3:". The
// words without it head every question alike.
const char* const question_words[] = {"PREGUNTA", "Pergunta #", "Frage #", "Question", "Câu #", "Domanda #"};
const char* const bracket_words[] = {"(correct)", "(Verificado)", "[richtig]", "(juste)", "[certo]"};

// One file of questions in one style, as its author would keep it, and what it holds.
std::vector<marked_line> write_questions(std::mt19937& rng, const std::vector<generated>& qs, std::string& described) {
    // Gives 0 to n - 1. Each call moves the shared generator on, so adding or dropping a draw
    // changes all the files that follow it.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int label = pick(6);   // a)  A.  A:  (A)  1.  [ ]
    const int asked = pick(5);   // plain, "N.", a word before it, a heading, bold
    int told = pick(6);          // answer line, lead sign, trailing sign, word in brackets, key, document bold
    // This has to come before document is worked out. Otherwise a file of boxes could be written
    // in the bold style, where no box is ever ticked.
    if (label == 5) told = 6;    // boxes tell by their tick
    const bool document = told == 5;
    const std::string answer_word = answer_words[pick(10)], question_word = question_words[pick(6)],
                      bracket = bracket_words[pick(5)];
    const int emphasis = pick(3);  // the answer line plain, in italics, its word bold
    // The style by its numbers, which the test puts in its trace: a failure then tells which
    // mixture of label, question head and sign was not read.
    described = "label " + std::to_string(label) + ", question " + std::to_string(asked) + ", told " +
                std::to_string(told) + " '" + answer_word + "' '" + question_word + "' '" + bracket + "'";
    std::vector<marked_line> out;
    // Numbers the lines from 1 by the count already written, so blank lines count too. Only the
    // bold style passes a label of its own and a mark; elsewhere the label is part of the text.
    auto line = [&](std::string text, std::string own_label = "", unsigned marks = 0) {
        out.push_back({{static_cast<int>(out.size()) + 1, std::move(text), 0}, std::move(own_label), marks});
    };
    // As an answer the label loses its punctuation: the second choice is offered as "b)", "(B)" or
    // "2." and named "b", "B" or "2". The reader has to match the two forms.
    auto label_of = [&](int i, bool as_answer) {
        char letter = static_cast<char>('a' + i), upper = static_cast<char>('A' + i);
        switch (label) {
        case 0: return std::string(1, letter) + (as_answer ? "" : ")");
        case 1: return std::string(1, upper) + (as_answer ? "" : ".");
        case 2: return std::string(1, upper) + (as_answer ? "" : ":");
        case 3: return as_answer ? std::string(1, upper) : "(" + std::string(1, upper) + ")";
        case 4: return std::to_string(i + 1) + (as_answer ? "" : ".");
        default: return std::string("[ ]");
        }
    };
    std::string key;
    for (std::size_t n = 0; n < qs.size(); ++n) {
        const generated& g = qs[n];
        std::string number = std::to_string(n + 1);
        std::string word = question_word;
        if (std::size_t hash = word.find('#'); hash != std::string::npos) word.replace(hash, 1, number);
        switch (asked) {
        case 0: line(g.q); break;
        case 1: line(number + ". " + g.q); break;
        case 2: line(word + ": " + g.q); break;
        case 3: line("### " + g.q); break;
        default: line("**" + number + ". " + g.q + "**"); break;
        }
        // The right answer is put in at place 0 to 3, and 3 is the end of the three wrong ones.
        // With 2 the order is wrong, wrong, right, wrong.
        int right = pick(4);
        std::vector<std::string> choices = g.wrong;
        choices.insert(choices.begin() + right, g.right);
        for (int c = 0; c < 4; ++c) {
            bool is_right = c == right;
            std::string text = choices[static_cast<std::size_t>(c)];
            // As in a word processor's list: the label stands apart from the text and bold alone
            // tells the right choice. The signs below must not be added, so the loop goes on from
            // here.
            if (document) {
                line(text, label_of(c, false), is_right ? unsigned(mark_bold) : 0u);
                continue;
            }
            std::string l = label == 5 ? (is_right ? "[x]" : "[ ]") : label_of(c, false);
            l += " " + text;
            // With label "b)" the right choice reads "*b) Berg 1r" here; the next two ways put a
            // sign or a bracketed word at its end instead.
            if (is_right && told == 1) l = "*" + l;
            if (is_right && told == 2) l += pick(2) ? " +++" : " *";
            if (is_right && told == 3) l += " " + bracket;
            line(l);
        }
        if (told == 0) {
            std::string a = answer_word + ": " + label_of(right, true);
            // Half the time a word follows the label, as in "Answer: b (lago)". It is drawn at
            // random and is no choice's text, so only the label can lead to the right answer.
            if (pick(2)) a += " (" + std::string(words[pick(18)]) + ")";
            if (emphasis == 1) a = "*" + a + "*";
            // Built afresh and not wrapped, so that the bold ends after the colon, "**Answer:**
            // b"; a bracketed word added above is lost.
            if (emphasis == 2) a = "**" + answer_word + ":** " + label_of(right, true);
            line(a);
        }
        // The key names letters in capitals even where the choices have small ones: the third
        // choice of question 2 is "2-C", or "2-3" under numbered labels.
        if (told == 4) key += number + "-" + (label == 4 ? std::to_string(right + 1) : std::string(1, static_cast<char>('A' + right))) + " ";
        line("");
    }
    // The key comes after the last question, as a bare heading with no colon and then one line
    // such as "1-B 2-D 3-A 4-C".
    if (told == 4) {
        line(answer_word);
        line(key);
    }
    return out;
}

}  // namespace

TEST(labelled_text, reads_back_exactly_what_it_is_given_in_every_style) {
    // A fixed seed, so that a failing file comes up again on the next run.
    std::mt19937 rng(31);
    int questions = 0;
    for (int file = 0; file < 80; ++file) {
        std::vector<generated> qs;
        for (int n = 0; n < 4; ++n) {
            generated g;
            // The number keeps questions apart even when the same words are drawn: question 2 of
            // file 3 holds 32, and n stays below 10.
            g.q = std::string("¿") + words[rng() % 18] + " " + std::to_string(file * 10 + n) + " " + words[rng() % 18] + "?";
            // The endings keep the four choices distinct when one word is drawn for several: "Berg
            // 1r" beside "Berg 0w", "Berg 1w" and "Berg 2w". Two equal choices would leave the
            // right one unclear.
            g.right = std::string(words[rng() % 18]) + " " + std::to_string(n) + "r";
            for (int w = 0; w < 3; ++w) g.wrong.push_back(std::string(words[rng() % 18]) + " " + std::to_string(w) + "w");
            qs.push_back(g);
        }
        std::string described;
        std::vector<marked_line> lines = write_questions(rng, qs, described);
        SCOPED_TRACE(described);
        pack p;
        std::vector<problem> problems;
        std::string shape;
        read_labelled_lines(lines, "labelled text", import_options{}, p, problems, shape);
        std::vector<generated> back;
        for (const stage& s : p.stages)
            for (const block& b : s.blocks)
                back.push_back({b.lines[0].text, b.lines[1].text, {b.lines[2].text, b.lines[3].text, b.lines[4].text}});
        // Must stop the test on a difference, since the loop below uses the same index into both
        // lists.
        ASSERT_EQ(back.size(), qs.size()) << shape;
        for (std::size_t i = 0; i < qs.size(); ++i) {
            EXPECT_EQ(back[i].q, qs[i].q);
            EXPECT_EQ(back[i].right, qs[i].right);
            // Sorted copies, so the wrong answers must all be there but may come in another order.
            std::vector<std::string> a = back[i].wrong, b = qs[i].wrong;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            EXPECT_EQ(a, b);
        }
        // A warning that leaves the question in is allowed; an error or a skipped question is not.
        for (const problem& q : problems) EXPECT_TRUE(q.warning && !q.skipped) << q.text;
        questions += static_cast<int>(back.size());
    }
    // 80 files of 4 questions each.
    EXPECT_EQ(questions, 320);
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Quiz files of any vocabulary read by the roles their values play: JSON,
// YAML, XML and CSV in the authors' languages, Moodle's course backup, the
// author's --map, and questions that would be read wrong left out.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pack/readers/formats.h"
#include "pack/readers/json.h"
#include "pack_tool.h"

namespace {

// The path returned here is handed both to the tool and to skipped_in, which looks for it as the
// prefix of messages, so the two must be the same string.
std::string shapes(const std::string& name) {
    return std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/shapes/" + name;
}

// "LINE: why" of each question skipped, from `check`'s output.
std::vector<std::string> skipped_in(const std::string& out, const std::string& file) {
    std::vector<std::string> found;
    std::istringstream in(out);
    const std::string mark = ": warning: question skipped: ";
    for (std::string line; std::getline(in, line);) {
        // Messages about other files and lines without a position are passed over. The colon is
        // part of the comparison, so a path that merely begins with this file's name does not
        // match.
        if (line.compare(0, file.size() + 1, file + ":") != 0) continue;
        std::size_t at = line.find(mark);
        if (at == std::string::npos) continue;
        // What stands between the path and the mark is the position, and the cut at the next colon
        // below keeps the line number only. With file "q.json", "q.json:6:2: warning: question
        // skipped: no right answer" gives "6:2", then "6", and the entry "6: no right answer".
        std::string where = line.substr(file.size() + 1, at - file.size() - 1);
        where = where.substr(0, where.find(':'));
        found.push_back(where + ": " + line.substr(at + mark.size()));
    }
    return found;
}

}  // namespace

TEST(shapes, each_family_in_its_authors_words) {
    // Each case pairs a fixture with the "stage: question = right answer" strings import must
    // give, the "LINE: why" of what it must leave out, and a piece of the message saying which
    // field got which role. Where neither a group nor a field names the stage, the file's name
    // without its extension stands in, as in "cau_hoi_vi: ...".
    struct {
        const char* file;
        std::vector<std::string> taken;
        std::vector<std::string> skipped;
        const char* inferred;
    } cases[] = {
        {"fragen_de.json",  // choice objects flagged, in groups with titles
         {"Weltraum: Welcher Planet ist als roter Planet bekannt? = Mars", "Tiere: Wie viele Beine hat eine Spinne? = acht"},
         {"6: no right answer: no choice has 'richtig' set",
          "13: 4 choices, 2 right: the game asks one right and three or more wrong answers"},
         "read 4 records at Kategorien[*].Fragen[*]: 'Frage' as the question, 'Antworten' (4 objects, their 'Text') as "
         "the choices, a flag 'richtig' on each choice as the right one"},
        {"preguntas_es.json",  // choices keyed a..d, the answer a key, a stage field
         {"Geografía: ¿Cuál es la capital de Perú? = Lima", "Geografía: ¿Qué río pasa por Sevilla? = Guadalquivir",
          "Historia: ¿En qué año llegó Colón a América? = 1492"},
         {"9: the answer 'f' names none of the 4 options"},
         "'pregunta' as the question, 'opciones' (4 texts by their keys) as the choices, 'respuesta' (a key of the "
         "choices) as the right one, 'categoria' as the stage"},
        {"cau_hoi_vi.json",  // an index from 1, once as a list of one
         {"cau_hoi_vi: Thu dô cua Viet Nam là gì? = Hà Noi", "cau_hoi_vi: Sông nào dài nhat Viet Nam? = Sông Dong Nai",
          "cau_hoi_vi: Mot nam có bao nhiêu tháng? = muoi hai"},
         {"5: 2 choices, 1 right: the game asks one right and three or more wrong answers"},
         "read 4 records at bo_cau_hoi[*]: 'cau_hoi' as the question, 'lua_chon' (4 texts) as the choices, 'dap_an' (an "
         "index from 1) as the right one"},
        {"kviz_cs.xml",  // sibling elements, a flag attribute, groups by their attribute
         {"Zemepis: Jaké je hlavní mesto Slovenska? = Bratislava", "Zemepis: Která reka tece Prahou? = Vltava",
          "Príroda: Kolik nohou má pavouk? = osm"},
         {"27: no right answer: no choice has 'spravna' set"},
         "XML: read 4 records at okruh[*].otazka[*]: 'zneni' as the question, 'moznost' (4 objects, their '#text') as "
         "the choices, a flag 'spravna' on each choice as the right one"},
        {"sorular_tr.yaml",  // the right answer beside a list of wrong ones
         {"sorular_tr: Türkiye'nin baskenti neresidir? = Ankara", "sorular_tr: Bir haftada kaç gün vardir? = yedi"},
         {"11: 3 choices, 1 right: the game asks one right and three or more wrong answers"},
         "YAML: read 3 records at the top list: 'soru' as the question, 'yanlislar' (3 texts) as the choices, 'dogru' "
         "(its text, beside the wrong ones) as the right one"},
        {"vragen_nl.json",  // the answer as a choice's text, numbers among them
         {"Makkelijk: Wat is de hoofdstad van Nederland? = Amsterdam",
          "Makkelijk: Hoeveel dagen heeft een schrikkeljaar? = 366", "Moeilijk: Welke rivier stroomt door Nijmegen? = Waal"},
         {"7: the answer 'Rembrandt' names none of the 4 options"},
         "read 4 records at niveaus[*].vragen[*]: 'vraag' as the question, 'opties' (4 texts) as the choices, 'antwoord' "
         "(the text of a choice) as the right one"},
        {"pytania_pl.csv",  // a header in Polish: lettered columns, the answer a letter or a text
         {"Geografia: Jaka jest stolica Polski? = Warszawa", "Geografia: Która rzeka plynie przez Kraków? = Wisla",
          "Przyroda: Ile nóg ma pajak? = osiem"},
         {"5: 3 choices, 1 right: the game asks one right and three or more wrong answers"},
         "CSV: read 4 rows: 'pytanie' as the question, the columns 'odpowiedz_a' to 'odpowiedz_d' as the choices, "
         "'poprawna' (a key of the choices) as the right one, 'dzial' as the stage"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string file = shapes(c.file);
        run_result r = run(tool() + " import " + file);
        // Every fixture has at least one question that is skipped, so exit code 0 also shows that
        // a skipped question does not fail an import. ASSERT_EQ leaves the whole test, so the
        // files after a failing import are not tried.
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(taken_here(r.out), c.taken) << r.out;
        // The comparison is of whole lists: a question skipped that should not be, a missing
        // warning or another order fails as well. import sends its remarks to stderr, while check
        // puts them in its stdout.
        EXPECT_EQ(skipped_in(r.err, file), c.skipped) << r.err;
        // Only a part of the message is looked for, so a case may leave out its beginning, as the
        // Spanish one does.
        EXPECT_NE(r.err.find(c.inferred), std::string::npos) << r.err;
    }
}

// A lone letter can be a reference to a choice or an answer in itself. The four parts cover a
// label that leads to a text, a label with no text to lead to, choices that are nothing but
// labels, and a letter that is a real answer among words.
TEST(shapes, a_label_is_never_written_as_an_answer) {
    // Choice objects of a label and a text: the texts are the choices, the label names the right one.
    std::string options = shapes("options_misread.json");
    run_result o = run(tool() + " import " + options);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(taken_here(o.out), (std::vector<std::string>{"options_misread: Which planet is the largest? = Jupiter",
                                                      "options_misread: Which metal is liquid at room temperature? = Mercury"}));
    // Reading the right questions is not enough here: the message must also show that the texts
    // came from 'value' and that 'correct' was taken as a key, not as a text.
    EXPECT_NE(o.err.find("'choices' (4 objects, their 'value') as the choices, 'correct' (a key of the choices)"),
              std::string::npos)
        << o.err;
    // A right answer 'B' beside wrong answers that are texts is left out, not written as 'B'.
    std::string beside = shapes("labels_only.json");
    run_result b = run(tool() + " import " + beside);
    EXPECT_EQ(taken_here(b.out), (std::vector<std::string>{"labels_only: Welk gas nemen planten op? = Koolstofdioxide"}));
    EXPECT_EQ(skipped_in(b.err, beside),
              (std::vector<std::string>{"2: the right answer 'B' is the label of a choice, not its text"}));
    // Choices that are only their labels.
    std::string bare = written("bare.json",
                               "[{\"vraag\": \"Welke planeet is rood?\", \"opties\": [\"A\", \"B\", \"C\", \"D\"], "
                               "\"antwoord\": \"B\"}]");
    // This part runs check instead of import, so the skipped questions are read from l.out, not
    // from l.err.
    run_result l = run(tool() + " check " + bare);
    EXPECT_EQ(skipped_in(l.out, bare),
              (std::vector<std::string>{"1: the choices are only the labels A to D, not their texts: --map names the "
                                        "field that holds them"}));
    // One 'C' among many texts is an answer (the programming language).
    std::string one = "[";
    // Six records are built, and only number 3 has "C" as its right answer; the others have "Taal
    // 0", "Taal 1" and so on. The field as a whole therefore holds texts, which is what sets this
    // letter apart from the 'B' above.
    for (int i = 0; i < 6; ++i)
        one += std::string(i ? "," : "") + "{\"vraag\": \"Welke taal " + std::to_string(i) + "?\", \"juist\": \"" +
               (i == 3 ? std::string("C") : "Taal " + std::to_string(i)) + "\", \"fout\": [\"Pascal\", \"Fortran\", \"Lisp\"]}";
    run_result c = run(tool() + " check " + written("c.json", one + "]"));
    EXPECT_EQ(c.code, 0) << c.out;
    // The whole summary is matched, so a warning about the letter would fail the test even if all
    // six questions were kept.
    EXPECT_NE(c.out.find("6 questions: 0 errors, 0 warnings; none skipped"), std::string::npos) << c.out;
}

TEST(shapes, map_overrides_a_guess_and_no_reading_is_one_error_listing_the_records) {
    // A hint that reads more like a question than the question does.
    std::string hinted = written("hint.json",
                                 "[{\"vraag\": \"Rode planeet\", \"tip\": \"Welke planeet is naar de oorlogsgod genoemd, "
                                 "denk je?\", \"opties\": [\"Venus\", \"Mars\", \"Aarde\", \"Maan\"], \"antwoord\": 1}]");
    run_result guess = run(tool() + " import " + hinted);
    // The guess is pinned to 'tip' so that the run with --map below is known to change the
    // reading. Should the guessing come to prefer 'vraag', this line fails and the fixture needs a
    // hint that misleads again.
    EXPECT_NE(guess.err.find("'tip' as the question"), std::string::npos) << guess.err;
    run_result mapped = run(tool() + " import " + hinted + " --map question=vraag");
    ASSERT_EQ(mapped.code, 0) << mapped.err;
    // The answer 1 would fit a count from 0 or from 1 in this single record. It must be read from
    // 0, which gives "Mars"; from 1 it would be "Venus".
    EXPECT_EQ(taken_here(mapped.out), (std::vector<std::string>{"hint: Rode planeet = Mars"}));
    EXPECT_NE(mapped.err.find("'vraag' as the question, 'opties' (4 texts) as the choices, 'antwoord' (an index from 0) "
                              "as the right one (--map question=vraag)"),
              std::string::npos)
        << mapped.err;
    // --map names the roles of a CSV's columns too, and refuses what is no role.
    run_result csv = run(tool() + " import " + shapes("pytania_pl.csv") + " --map stage=pytanie,question=dzial");
    // The map swaps the question and stage columns on purpose and gives two pairs in one argument,
    // parted by a comma. No guess would choose 'dzial' as the question, since the same file is
    // read the other way round without the map.
    EXPECT_NE(csv.err.find("'dzial' as the question"), std::string::npos) << csv.err;
    run_result bad = run(tool() + " check " + hinted + " --map vraag");
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("--map: 'vraag' is no ROLE=KEY (the roles: question, choices, answer, stage)"),
              std::string::npos)
        << bad.out;
    // Nothing that reads as a question: one error, the record sets with their fields' likely roles.
    std::string flash = written("cards.yaml", "kaarten:\n  - voorkant: Hond\n    achterkant: dog\n  - voorkant: Kat\n"
                                              "    achterkant: cat\n");
    run_result none = run(tool() + " check " + flash);
    EXPECT_EQ(none.code, 1);
    // Two lines in all leave room for the error and one line more, so the two cards cannot each
    // bring a message of their own.
    EXPECT_EQ(lines_of(none.out).size(), 2u) << none.out;
    EXPECT_NE(none.out.find("error: no question of a shape that is read: the objects have the keys 'kaarten', "
                            "'voorkant', 'achterkant'; records seen: kaarten[*] (2 records: 'achterkant' a text, "
                            "'voorkant' a text)"),
              std::string::npos)
        << none.out;
    // 'tip' holds one text, not a set of choices, so the map leaves nothing to read as a question.
    // The error must repeat the map, which shows the user that the map took part in the failure.
    run_result unmapped = run(tool() + " check " + hinted + " --map choices=tip");
    EXPECT_NE(unmapped.out.find("no question of a shape that is read under --map choices=tip"), std::string::npos)
        << unmapped.out;
}

TEST(shapes, moodle_course_backup_archive_and_its_questions_xml) {
    std::string dir = shapes("moodle_backup");
    std::string mbz = temp("course.mbz");
    // tar runs as an outside command and must be on the path. With -C the two files go in under
    // their bare names, without the fixture's directories.
    ASSERT_EQ(run("tar -czf " + mbz + " -C " + dir + " moodle_backup.xml questions.xml").code, 0);
    // The same questions are read once from the archive and once from the plain XML, and both must
    // give the same results. Messages about the archive start with the archive's own path but give
    // the line, 23, that the plain file gives.
    for (const std::string& file : {mbz, dir + "/questions.xml"}) {
        SCOPED_TRACE(file);
        run_result r = run(tool() + " import " + file);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(taken_here(r.out), (std::vector<std::string>{"Aardrijkskunde: Wat is de hoofdstad van Nederland? = Amsterdam"}));
        EXPECT_EQ(skipped_in(r.err, file),
                  (std::vector<std::string>{"23: a question of the type 'truefalse': the game asks multiple choice"}));
    }
    EXPECT_NE(run(tool() + " import " + mbz).err.find("read as a Moodle course backup: its questions.xml"),
              std::string::npos);
    // A backup without questions, and one cut short.
    std::string empty = temp("empty.mbz");
    ASSERT_EQ(run("tar -czf " + empty + " -C " + dir + " moodle_backup.xml").code, 0);
    run_result e = run(tool() + " check " + empty);
    EXPECT_EQ(e.code, 1);
    EXPECT_NE(e.out.find("a Moodle course backup without questions.xml"), std::string::npos) << e.out;
    std::string bytes = slurp(mbz);
    // Half of the bytes keep the beginning of the gzip data, by which it can still be recognised,
    // and lose its end. The file must then be refused as a whole with one error, not read as far
    // as it goes.
    run_result cut = run(tool() + " check " + written("cut.mbz", bytes.substr(0, bytes.size() / 2)));
    EXPECT_EQ(cut.code, 1);
    EXPECT_EQ(lines_of(cut.out).size(), 2u) << cut.out;
    EXPECT_NE(cut.out.find("error: a damaged gzip'd archive: not read"), std::string::npos) << cut.out;
}

namespace {

// The questions a pack holds: "stage|question|right|wrong|wrong|wrong".
std::vector<std::string> held(const pack& p) {
    std::vector<std::string> out;
    for (const stage& s : p.stages)
        for (const block& b : s.blocks) {
            std::string line = s.name;
            // The lines are joined in the order the block keeps them: question, right answer,
            // wrong ones. The generators below write their expected strings in that order, so a
            // reader that reorders the wrong answers fails the comparison.
            for (const source_line& l : b.lines) line += "|" + l.text;
            out.push_back(line);
        }
    return out;
}

// The keys one language uses in a generated file. Some serve twice: `flag` marks a choice object
// as right, but in `beside` it is the key of the right answer itself, and `name` is a group's
// title in JSON and the stage column in CSV.
struct words {
    const char *question, *choices, *answer, *text, *flag, *wrong, *groups, *name;
};

// The rows are filled by position, so each must follow the order of the members of `words`. The
// tests go by the array's size, and a new language needs only a row here.
const words languages[] = {
    {"question", "options", "answer", "text", "correct", "incorrect", "levels", "name"},
    {"frage", "antworten", "loesung", "text", "richtig", "falsch", "kategorien", "titel"},
    {"pregunta", "opciones", "respuesta", "texto", "correcta", "incorrectas", "niveles", "nombre"},
    {"cau_hoi", "lua_chon", "dap_an", "noi_dung", "dung", "sai", "cap_do", "ten"},
    {"soru", "secenekler", "cevap", "metin", "dogru", "yanlislar", "seviyeler", "ad"},
    {"pytanie", "odpowiedzi", "poprawna", "tresc", "prawidlowa", "bledne", "poziomy", "nazwa"},
    {"otazka", "moznosti", "odpoved", "znění", "spravne", "spatne", "urovne", "nazev"},
};

// `encodings` comes last because its value is the number of ways before it, and the test loops up
// to it. A new way goes before it and needs its case in record_of.
enum encoding { index_0, index_1, letter, text, keyed, flag_bool, flag_number, list_of_one, beside, labelled, encodings };
// `nestings` is the count in the same manner. Besides its case in file_of, a new nesting needs the
// right group name in the expected rows there.
enum nesting { bare, under_key, in_groups, map_of_groups, nestings };

// Nothing is escaped, so the text must hold no quotation mark or backslash.
std::string q(const std::string& s) { return "\"" + s + "\""; }

// One question's record as JSON; `right` is where its right answer stands.
std::string record_of(const words& w, encoding e, int i, int right) {
    std::string question = "Which thing number " + std::to_string(i) + " is asked here?";
    std::vector<std::string> choices;
    // `wrong` moves on only when a wrong answer is written, so the three always come as x, y, z
    // around the right one. For i = 1 and right = 2 the list is "wrong 1 x", "wrong 1 y", "right
    // 1", "wrong 1 z".
    for (int c = 0, wrong = 0; c < 4; ++c)
        choices.push_back(c == right ? "right " + std::to_string(i) : "wrong " + std::to_string(i) + " " + "xyz"[wrong++]);
    // The object is left open here; each case adds its remaining members and the closing brace.
    std::string out = "{" + q(w.question) + ": " + q(question) + ", ";
    auto list = [&] {
        std::string l = "[";
        for (int c = 0; c < 4; ++c) l += (c ? ", " : "") + q(choices[c]);
        return l + "]";
    };
    switch (e) {
        case index_0: return out + q(w.choices) + ": " + list() + ", " + q(w.answer) + ": " + std::to_string(right) + "}";
        // One record cannot always tell a count from 1 from a count from 0; the whole file can.
        // `right` runs through 0 to 3, so a 0 turns up only in index_0 and a 4 only here.
        case index_1: return out + q(w.choices) + ": " + list() + ", " + q(w.answer) + ": " + std::to_string(right + 1) + "}";
        case letter:
            // Three letters are small and D is a capital, so one file mixes both cases and the
            // reader must take either.
            return out + q(w.choices) + ": " + list() + ", " + q(w.answer) + ": " + q(std::string(1, "abcD"[right])) + "}";
        case text: return out + q(w.choices) + ": " + list() + ", " + q(w.answer) + ": " + q(choices[right]) + "}";
        case list_of_one:
            return out + q(w.choices) + ": " + list() + ", " + q(w.answer) + ": [" + std::to_string(right + 1) + "]}";
        case keyed: {
            std::string m = "{";
            for (int c = 0; c < 4; ++c) m += (c ? ", " : "") + q(std::string(1, "abcd"[c])) + ": " + q(choices[c]);
            // The keys are small letters and the answer a capital, so the answer matches its key
            // only when case is ignored.
            return out + q(w.choices) + ": " + m + "}, " + q(w.answer) + ": " + q(std::string(1, "ABCD"[right])) + "}";
        }
        case flag_bool:
        case flag_number: {
            std::string l = "[";
            for (int c = 0; c < 4; ++c) {
                // The flags are written without quotation marks, as a JSON boolean or a number.
                // There is no answer field in these two encodings: the flag alone tells which
                // choice is right.
                std::string set = e == flag_bool ? (c == right ? "true" : "false") : (c == right ? "1" : "0");
                l += std::string(c ? ", " : "") + "{" + q(w.text) + ": " + q(choices[c]) + ", " + q(w.flag) + ": " + set + "}";
            }
            return out + q(w.choices) + ": " + l + "]}";
        }
        case labelled: {
            std::string l = "[";
            // The key "id" stays the same in every language, while the key of the text changes.
            // The reader has two texts in each object and must take the longer one as the choice
            // and the label as what the answer names.
            for (int c = 0; c < 4; ++c)
                l += std::string(c ? ", " : "") + "{\"id\": " + q(std::string(1, "ABCD"[c])) + ", " + q(w.text) + ": " +
                     q(choices[c]) + "}";
            return out + q(w.choices) + ": " + l + "], " + q(w.answer) + ": " + q(std::string(1, "ABCD"[right])) + "}";
        }
        case beside: {
            std::string l = "[";
            // The comma goes by `n`, the answers written so far, not by `c`: with right = 0 the
            // first one written is c = 1, and a comma would stand before it.
            for (int c = 0, n = 0; c < 4; ++c)
                if (c != right) l += std::string(n++ ? ", " : "") + q(choices[c]);
            return out + q(w.flag) + ": " + q(choices[right]) + ", " + q(w.wrong) + ": " + l + "]}";
        }
        case encodings: break;
    }
    return out;
}

// The questions as a file of one shape; `expected` gets what it must read back.
std::string file_of(const words& w, encoding e, nesting n, int count, std::vector<std::string>& expected) {
    std::vector<std::string> records;
    for (int i = 0; i < count; ++i) {
        // The right place changes with each question: 3, 2, 1, 0 and then again from 3. Any four
        // questions in a row use all four places, so a reader that always takes one place cannot
        // pass.
        int right = (i * 7 + 3) % 4;
        records.push_back(record_of(w, e, i, right));
        std::string row = "|Which thing number " + std::to_string(i) + " is asked here?|right " + std::to_string(i);
        for (char x : std::string("xyz")) row += "|wrong " + std::to_string(i) + " " + x;
        // The group worked out here must agree with the ranges that the switch below cuts. Without
        // named groups the expected stage is "shaped", the name the test gives in its import
        // options.
        std::string group = n == in_groups ? "Level " + std::to_string(i * 3 / count + 1)
                            : n == map_of_groups ? "Group " + std::string(1, static_cast<char>('A' + i * 2 / count))
                                                 : "shaped";
        expected.push_back(group + row);
    }
    // Takes the records from `from` up to but not including `to`. Each starts on a line of its
    // own, and an empty range gives "[]".
    auto join = [&](int from, int to) {
        std::string s = "[";
        for (int i = from; i < to; ++i) s += (i > from ? ",\n" : "\n") + records[static_cast<std::size_t>(i)];
        return s + "]";
    };
    switch (n) {
        case bare: return join(0, count);
        case under_key: return "{" + q(w.groups) + ": " + join(0, count) + "}";
        case in_groups: {
            std::string s = "{" + q(w.groups) + ": [";
            for (int g = 0; g < 3; ++g) {
                // Each bound is g * count / 3 rounded up, the first i for which i * 3 / count
                // reaches g. With count = 10, level 2 starts at (10 + 2) / 3 = 4, and i = 4 gives
                // 12 / 10 = 1, so "Level 2" above.
                int from = (g * count + 2) / 3, to = ((g + 1) * count + 2) / 3;
                s += std::string(g ? ", " : "") + "{" + q(w.name) + ": " + q("Level " + std::to_string(g + 1)) + ", " +
                     q("items") + ": " + join(from, to) + "}";
            }
            return s + "]}";
        }
        case map_of_groups: {
            // Half rounded up, to match i * 2 / count above: with count = 5 group A has 0 to 2,
            // and i = 3 gives 6 / 5 = 1, group B.
            int half = (count + 1) / 2;
            return "{\"Group A\": " + join(0, half) + ", \"Group B\": " + join(half, count) + "}";
        }
        case nestings: break;
    }
    return "";
}

// JSON written again as block YAML: the same tree.
void yaml_of(const json::value& v, int indent, std::string& out, bool in_list) {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    // Strings keep their quotation marks, so a text that looks like a number or a boolean stays a
    // text in YAML. Whatever is neither string nor boolean is printed as a number, so the tree
    // must hold no null.
    auto scalar = [](const json::value& s) {
        if (s.kind == json::value::string) return "\"" + s.s + "\"";
        if (s.kind == json::value::boolean) return std::string(s.b ? "true" : "false");
        char n[32];
        std::snprintf(n, sizeof n, "%.15g", s.n);
        return std::string(n);
    };
    if (v.kind == json::value::array) {
        for (const json::value& item : v.items) {
            out += pad + "-";
            // A nested list or object starts on the next line, two blanks further in, which is
            // what makes it the child of this dash. An empty one would write nothing at all; the
            // generator makes none.
            if (item.kind == json::value::object || item.kind == json::value::array) {
                out += "\n";
                yaml_of(item, indent + 2, out, true);
            } else {
                out += " " + scalar(item) + "\n";
            }
        }
    } else if (v.kind == json::value::object) {
        for (const json::member& m : v.members) {
            out += pad + "\"" + m.first + "\":";
            if (m.second.kind == json::value::object || m.second.kind == json::value::array) {
                out += "\n";
                yaml_of(m.second, indent + 2, out, false);
            } else {
                out += " " + scalar(m.second) + "\n";
            }
        }
    }
    (void)in_list;
}

// JSON written again as XML: a member an element, a list its elements repeated.
void xml_of(const json::value& v, const std::string& name, std::string& out) {
    if (v.kind == json::value::array) {
        // The items take the name of the list, so "options": ["a", "b"] becomes two <options>
        // elements side by side. A list of one then looks just like a single value.
        for (const json::value& item : v.items) xml_of(item, name, out);
        return;
    }
    out += "<" + name + ">";
    if (v.kind == json::value::object) {
        for (const json::member& m : v.members) xml_of(m.second, m.first, out);
    } else if (v.kind == json::value::string) {
        // The text goes in as it is, so it must hold no '<' or '&'. The generated questions and
        // answers have neither.
        out += v.s;
    } else if (v.kind == json::value::boolean) {
        out += v.b ? "true" : "false";
    } else {
        char n[32];
        std::snprintf(n, sizeof n, "%.15g", v.n);
        out += n;
    }
    out += "</" + name + ">\n";
}

}  // namespace

TEST(shapes, every_generated_shape_reads_back_exactly) {
    constexpr int count = 300;
    int files = 0;
    for (int e = 0; e < encodings; ++e)
        for (int n = 0; n < nestings; ++n) {
            // Each step takes the next language, so the four nestings of one encoding come in four
            // different languages. The 40 combinations over seven languages give each of them at
            // least five.
            const words& w = languages[(e * nestings + n) % std::size(languages)];
            std::vector<std::string> expected;
            std::string json_text = file_of(w, static_cast<encoding>(e), static_cast<nesting>(n), count, expected);
            json::value tree;
            json::error error;
            // The JSON is parsed before anything is read from it: YAML and XML are written from
            // this tree, and a slip in the generator shows up here, not as a fault of the reader.
            ASSERT_TRUE(json::parse(json_text, tree, error)) << error.text;
            std::string yaml_text, xml_text;
            yaml_of(tree, 0, yaml_text, false);
            // XML names no group with a blank in it.
            if (n != map_of_groups) xml_of(tree, tree.kind == json::value::array ? "item" : "quiz", xml_text);
            // A bare list becomes a row of <item> elements with nothing around them, and XML needs
            // a single root. An object already got its root, <quiz>, from xml_of.
            if (tree.kind == json::value::array) xml_text = "<quiz>\n" + xml_text + "</quiz>\n";
            for (const char* kind : {"json", "yaml", "xml"}) {
                if (kind[0] == 'x' && n == map_of_groups) continue;
                SCOPED_TRACE(std::string(kind) + ", encoding " + std::to_string(e) + ", nesting " + std::to_string(n) +
                             ", '" + w.question + "'");
                import_options o;
                o.name = "shaped";
                pack p;
                std::vector<problem> problems;
                std::string shape;
                read_pack(kind[0] == 'j' ? json_text : kind[0] == 'y' ? yaml_text : xml_text, format_by_name(kind), o, p,
                          problems, &shape);
                EXPECT_EQ(held(p), expected) << shape;
                // The text of the first problem is evaluated only when the expectation fails, and
                // then the list is not empty.
                EXPECT_TRUE(problems.empty()) << problems.front().text;
                EXPECT_NE(shape.find("'" + std::string(w.question) + "' as the question"), std::string::npos) << shape;
                ++files;
            }
        }
    // Ten encodings, each with four nestings in three formats less the XML of map_of_groups, make
    // 10 * (4 * 3 - 1) = 110 files. The count fails if a combination is passed over unnoticed.
    EXPECT_EQ(files, static_cast<int>(encodings) * (static_cast<int>(nestings) * 3 - 1));

    // Sheets: a header in each language, choices numbered or lettered, the answer by number, letter or text.
    for (const words& w : languages)
        for (int e : {index_1, letter, text})
            for (bool lettered : {false, true}) {
                SCOPED_TRACE(std::string("CSV, encoding ") + std::to_string(e) + (lettered ? ", lettered, '" : ", '") +
                             w.question + "'");
                // For English the header is "name,question,options1,...,options4,answer", or with
                // "options_a" to "options_d" when lettered. No cell holds a comma or a quotation
                // mark, so none needs quoting.
                std::string csv = std::string(w.name) + "," + w.question;
                for (int c = 0; c < 4; ++c)
                    csv += "," + std::string(w.choices) + (lettered ? std::string("_") + "abcd"[c] : std::to_string(c + 1));
                csv += "," + std::string(w.answer) + "\n";
                std::vector<std::string> expected;
                for (int i = 0; i < count; ++i) {
                    int right = (i * 7 + 3) % 4;
                    std::string level = "Level " + std::to_string(i * 3 / count + 1);
                    std::string row = level + ",Which thing number " + std::to_string(i) + " is asked here?";
                    std::string expect = level + "|Which thing number " + std::to_string(i) + " is asked here?|right " +
                                         std::to_string(i);
                    // The row has the right answer in its changing place, while `expect` always
                    // has it first and then x, y, z. The reader has to find it by the answer
                    // column.
                    for (int c = 0, wrong = 0; c < 4; ++c)
                        row += "," + (c == right ? "right " + std::to_string(i)
                                                 : "wrong " + std::to_string(i) + " " + "xyz"[wrong++]);
                    for (char x : std::string("xyz")) expect += "|wrong " + std::to_string(i) + " " + x;
                    row += "," + (e == index_1  ? std::to_string(right + 1)
                                  : e == letter ? std::string(1, "aBcD"[right])
                                                : "right " + std::to_string(i));
                    csv += row + "\n";
                    expected.push_back(expect);
                }
                import_options o;
                o.name = "shaped";
                pack p;
                std::vector<problem> problems;
                std::string shape;
                read_pack(csv, format_by_name("csv"), o, p, problems, &shape);
                EXPECT_EQ(held(p), expected) << shape;
                EXPECT_TRUE(problems.empty()) << problems.front().text;
            }
}

TEST(shapes, a_large_trivia_file_is_read_whole_but_for_what_cannot_be_drawn) {
    // 4,500 questions in twelve categories; every 900th has Han letters in it.
    std::string file = "{\"trivia\": [";
    std::vector<int> undrawable;
    for (int i = 0; i < 4500; ++i) {
        std::string n = std::to_string(i);
        // The five questions 450, 1350, 2250, 3150 and 4050 get the letters that cannot be drawn,
        // so 4495 must be left. Their numbers are kept in `undrawable`, and the checks below go by
        // its size.
        std::string question = i % 900 == 450 ? "Which city is \xe6\x9d\xb1\xe4\xba\xac " + n + "?" : "What is fact " + n + "?";
        if (i % 900 == 450) undrawable.push_back(i);
        file += std::string(i ? ",\n" : "\n") + "{\"category\": \"Topic " + std::to_string(i % 12) + "\", \"q\": \"" +
                question + "\", \"a\": [\"yes " + n + "\", \"no " + n + "\", \"maybe " + n + "\", \"never " + n +
                "\"], \"ok\": " + std::to_string(i % 4) + "}";
    }
    file += "]}";
    import_options o;
    o.name = "trivia";
    pack p;
    std::vector<problem> problems;
    std::string shape;
    read_pack(file, format_by_name("json"), o, p, problems, &shape);
    std::size_t questions = 0;
    // Each question taken is one block, so the blocks of all stages add up to the questions kept.
    for (const stage& s : p.stages) questions += s.blocks.size();
    EXPECT_EQ(p.stages.size(), 12u);
    EXPECT_EQ(questions, 4500u - undrawable.size());
    std::size_t left_out = 0;
    // The comparison counts as 1 or 0, so this adds up only the problems with this reason.
    for (const problem& f : problems) left_out += f.why == reason::undrawable;
    EXPECT_EQ(left_out, undrawable.size());
    // The message counts the records found, 4500, before any is left out. Keys as short as 'q' and
    // 'a' say little by themselves, so the values have to show the roles.
    EXPECT_NE(shape.find("read 4500 records at trivia[*]: 'q' as the question, 'a' (4 texts) as the choices, 'ok' (an "
                         "index from 0) as the right one, 'category' as the stage"),
              std::string::npos)
        << shape;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The language a pack is written in, guessed from its little words: a table
// of short packs in the languages authors write in, and texts that must not
// be named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pack/pack_tool.h"
#include "pack/text/language.h"

namespace {

// Tries the language guess at three levels. The first two tests hand lists of texts straight to
// guess_language, which answers with a code such as "de", or with an empty string when the words
// do not tell. The third builds a pack in memory for pack_language and also turns codes into names
// with language_name. The last runs the program's build command and reads from standard error
// whether the language was told to the user.
struct guessed {
    const char* want;
    std::vector<std::string> texts;  // a question or two and their answers, as a pack has them
};

// Each entry is one question and four answers, about the least a pack can hold. Many of the
// answers are bare names, as in "Lima", "Cusco", "Arequipa", "Trujillo", so the question has to
// carry the guess nearly alone.
const std::vector<guessed> short_packs = {
    {"en", {"Which river flows through Vienna?", "the Danube", "the Rhine", "the Elbe", "the Oder"}},
    {"en", {"How many legs does a spider have?", "eight", "six", "ten", "four"}},
    {"de", {"Wie heißt die größte Stadt Österreichs?", "Wien", "Graz", "Linz", "Salzburg"}},
    {"de", {"Welcher Fluss fließt durch Köln?", "der Rhein", "die Donau", "die Elbe", "die Weser"}},
    {"es", {"¿Cuántos años tiene un siglo?", "cien", "diez", "mil", "cincuenta"}},
    {"es", {"¿Cuál es la capital de Perú?", "Lima", "Cusco", "Arequipa", "Trujillo"}},
    {"fr", {"Quelle est la capitale du Canada ?", "Ottawa", "Toronto", "Montréal", "Québec"}},
    {"fr", {"Qui a peint « Les Nymphéas » ?", "Claude Monet", "Édouard Manet", "Paul Cézanne", "Edgar Degas"}},
    {"it", {"Qual è il fiume più lungo d'Italia?", "il Po", "il Tevere", "l'Adige", "l'Arno"}},
    {"it", {"Chi ha scritto la Divina Commedia?", "Dante", "Petrarca", "Boccaccio", "Manzoni"}},
    {"nl", {"Wat is de hoofdstad van Nederland?", "Amsterdam", "Den Haag", "Rotterdam", "Utrecht"}},
    {"nl", {"Hoeveel poten heeft een spin?", "acht", "zes", "tien", "vier"}},
    {"pt", {"Qual é a capital do Brasil?", "Brasília", "São Paulo", "Rio de Janeiro", "Salvador"}},
    {"pt", {"Em que mês começa o verão no Brasil?", "dezembro", "junho", "março", "setembro"}},
    {"pl", {"Jaka jest stolica Polski?", "Warszawa", "Kraków", "Gdańsk", "Poznań"}},
    {"pl", {"Która rzeka płynie przez Kraków?", "Wisła", "Odra", "Warta", "Bug"}},
    {"cs", {"Které město je hlavní město České republiky?", "Praha", "Brno", "Ostrava", "Plzeň"}},
    {"cs", {"Kolik nohou má pavouk?", "osm", "šest", "deset", "čtyři"}},
    {"tr", {"Türkiye'nin başkenti neresidir?", "Ankara", "İstanbul", "İzmir", "Bursa"}},
    {"tr", {"Bir haftada kaç gün vardır?", "yedi", "beş", "altı", "sekiz"}},
    {"vi", {"Thủ đô của Việt Nam là gì?", "Hà Nội", "Huế", "Đà Nẵng", "Cần Thơ"}},
    {"vi", {"Một năm có bao nhiêu tháng?", "mười hai", "mười", "mười một", "mười ba"}},
    {"sv", {"Vilken är Sveriges största sjö?", "Vänern", "Vättern", "Mälaren", "Hjälmaren"}},
    {"da", {"Hvad hedder Danmarks hovedstad?", "København", "Aarhus", "Odense", "Aalborg"}},
    {"hu", {"Melyik folyó folyik át Budapesten?", "a Duna", "a Tisza", "a Dráva", "a Rába"}},
    {"ro", {"Care este capitala României?", "București", "Cluj", "Iași", "Timișoara"}},
    {"fi", {"Mikä on Suomen pääkaupunki?", "Helsinki", "Turku", "Tampere", "Oulu"}},
};

TEST(language_guess, names_the_language_of_a_short_pack) {
    for (const guessed& g : short_packs) {
        // Several entries share a code, so the question is what tells them apart in a failure.
        SCOPED_TRACE(g.texts.front());
        EXPECT_EQ(guess_language(g.texts), g.want);
    }
}

// An empty string is the answer for "not known". Each list fails to tell for its own reason: no
// text, only figures, only names, single words of several languages, or two languages in equal
// measure. A guess made on too little would show here.
TEST(language_guess, names_none_when_the_words_do_not_tell) {
    const std::vector<std::vector<std::string>> untold = {
        {},
        {"1 + 1 = ?", "2", "3", "4", "11"},
        {"Mozart?", "Salzburg", "Wien", "Praha", "London"},  // names, no little words
        {"H2O", "water", "Wasser", "eau", "agua"},           // one word of each
        // as much English as German
        {"Which river flows through Vienna?", "the Danube", "Wie heißt die größte Stadt Österreichs?", "Wien"},
    };
    for (const auto& texts : untold) {
        // The first list is empty, and front() on an empty vector is undefined, hence the check.
        SCOPED_TRACE(texts.empty() ? "nothing" : texts.front());
        EXPECT_EQ(guess_language(texts), "");
    }
}

TEST(language_guess, a_pack_of_many_questions_outweighs_its_borrowed_words) {
    // German questions with English answers: the questions hold the little words.
    pack p;
    // The stage has to be there first, as the loop adds its blocks to the last one.
    p.stages.push_back({});
    for (const char* q : {"Welche Band sang „Yesterday“?", "Wer schrieb das Lied „Let It Be“?",
                          "Wie heißt das erste Album der Band?"})
        p.stages.back().blocks.push_back({{{1, q}, {2, "The Beatles"}, {3, "The Who"}, {4, "The Kinks"}, {5, "Queen"}}});
    // Must stay German although the English answers outnumber the questions four to one.
    EXPECT_EQ(pack_language(p), "de");
    // The region after the hyphen does not keep the language from being named.
    EXPECT_EQ(language_name("de-AT"), "German");
    // A code with no name to give comes back as it is, so a message still has something to show.
    EXPECT_EQ(language_name("eo"), "eo");
}

// The language is told on standard error, beside the build and not as a fault: the exit code is 0
// whether one is named or not.
TEST(language_guess, build_names_the_language_it_found) {
    const std::string shapes = std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/shapes/";
    const std::string mixed = std::string(MARVOLAN_SOURCE_DIR) + "/tests/fixtures/letters/languages.gift";
    run_result polish = run(tool() + " build " + shapes + "pytania_pl.csv -o " + temp("qse"));
    EXPECT_EQ(polish.code, 0) << polish.err;
    EXPECT_NE(polish.err.find("pytania_pl.csv: the questions are in Polish (pl), by their words\n"), std::string::npos)
        << polish.err;
    // Four languages in one pack: none named; quiet: nothing said.
    run_result four = run(tool() + " build " + mixed + " -o " + temp("qse"));
    EXPECT_EQ(four.code, 0) << four.err;
    // Looks for part of the sentence checked above for the Polish pack. If that wording changes,
    // change it here too, or this check passes without testing anything. Other messages may still
    // appear.
    EXPECT_EQ(four.err.find("the questions are in"), std::string::npos) << four.err;
    // Stricter than the check before it: with -q standard error must be wholly empty, for the same
    // pack that had its language named above.
    EXPECT_EQ(run(tool() + " build " + shapes + "pytania_pl.csv -q -o " + temp("qse")).err, "");
}

}  // namespace

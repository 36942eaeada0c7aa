// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/text/language.h"

#include <unordered_map>

#include "pack/text/words.h"

namespace {

// Guesses a language by counting little words. guess_language cuts each text into words with
// word_sequence, looks them up in the index by_word builds from the table in languages(), and
// shares one point per word among the languages that list it; the highest score wins if it is
// large enough and far enough ahead. pack_language feeds it a pack's questions, and language_name
// reads the same table to turn a tag into an English name. The table and the index are built at
// first use and then stay unchanged.
struct language {
    // What guess_language returns and what language_name compares with, so it is a bare primary
    // tag in lower case, without a region.
    const char* tag;
    const char* name;
    // Entries are matched byte for byte with what word_sequence gives, so a capital or a
    // differently composed accent would keep a word from ever matching. An apostrophe parts words
    // there, which is why French and Italian list "l" and "d": "l'eau" is read as "l" and "eau".
    std::vector<const char*> words;  // lower case, the commonest first
};

// The little words of the languages packs are written in, about thirty each
// so that none is favoured by a longer list. A word several languages share
// counts for each of them in part.
const std::vector<language>& languages() {
    // A language's position here is its number in by_word and in the scores of guess_language.
    // Both are made from this list, so an entry can be added or moved without changes elsewhere. A
    // new word that other languages also list lowers what it is worth to them.
    static const std::vector<language> all = {
        {"en", "English", {"the", "of", "and", "to", "in", "is", "a", "an", "what", "which", "who", "was", "are",
                           "for", "on", "with", "by", "from", "how", "many", "does", "did", "it", "this", "that",
                           "has", "his", "its", "called", "were", "where", "when"}},
        {"de", "German", {"der", "die", "das", "und", "ist", "ein", "eine", "einer", "welche", "welcher", "welches",
                          "wer", "wie", "von", "im", "mit", "den", "dem", "des", "auf", "für", "zu", "nicht",
                          "sich", "wird", "heißt", "hat", "wo", "wann", "viele", "sind", "war"}},
        {"es", "Spanish", {"el", "la", "los", "las", "de", "del", "y", "en", "es", "un", "una", "qué", "cuál",
                           "quién", "cómo", "cuántos", "cuántas", "por", "para", "con", "se", "que", "al", "su",
                           "fue", "dónde", "son", "cuándo", "está", "hay", "tiene"}},
        {"fr", "French", {"le", "la", "les", "de", "des", "du", "et", "est", "un", "une", "quel", "quelle", "quels",
                          "quelles", "qui", "en", "dans", "au", "aux", "par", "pour", "sur", "que", "ce", "il",
                          "elle", "combien", "où", "sont", "été", "d", "l", "qu"}},
        {"it", "Italian", {"il", "lo", "la", "gli", "le", "di", "del", "della", "e", "è", "un", "una", "che", "chi",
                           "quale", "quali", "in", "nel", "nella", "per", "con", "come", "quanti", "quante", "dove",
                           "sono", "ha", "si", "dei", "degli", "quando", "più", "l", "d"}},
        {"nl", "Dutch", {"de", "het", "een", "en", "van", "is", "in", "wat", "welke", "welk", "wie", "hoe", "op",
                         "met", "voor", "zijn", "niet", "dat", "die", "er", "te", "heet", "hoeveel", "waar",
                         "wordt", "werd", "ook", "aan", "bij", "wanneer"}},
        {"pt", "Portuguese", {"o", "a", "os", "as", "de", "do", "da", "dos", "das", "e", "é", "um", "uma", "qual",
                              "quais", "quem", "em", "no", "na", "nos", "nas", "para", "por", "com", "que", "como",
                              "quantos", "quantas", "onde", "se", "são", "foi", "quando"}},
        {"pl", "Polish", {"i", "w", "z", "na", "jest", "się", "nie", "do", "to", "że", "co", "jak", "który",
                          "która", "które", "kto", "ile", "od", "po", "dla", "ten", "ta", "czy", "jaki", "jaka",
                          "jakie", "gdzie", "przez", "są", "ma", "kiedy"}},
        {"cs", "Czech", {"a", "je", "v", "ve", "se", "na", "z", "s", "že", "co", "jak", "který", "která", "které",
                         "kdo", "kolik", "od", "pro", "jaký", "jaká", "jaké", "kde", "o", "jsou", "byl", "byla",
                         "není", "kdy", "má", "nejvyšší"}},
        {"tr", "Turkish", {"ve", "bir", "bu", "ile", "için", "hangi", "ne", "mi", "mı", "mu", "mü", "da", "de",
                           "olan", "en", "çok", "nedir", "kaç", "hangisi", "kim", "nerede", "nasıl", "neresidir",
                           "ise", "gibi", "olarak", "şu", "vardır", "midir", "hangisidir", "nin",
                           "nın", "nun", "nün"}},
        {"vi", "Vietnamese", {"là", "của", "và", "có", "không", "những", "được", "trong", "nào", "gì", "một",
                              "các", "người", "này", "cho", "với", "ai", "đâu", "bao", "nhiêu", "năm", "thế",
                              "ở", "đã", "bằng", "từ", "nhất", "khi", "mấy"}},
        {"sv", "Swedish", {"och", "är", "en", "ett", "i", "på", "av", "för", "som", "med", "det", "den", "vad",
                           "vilken", "vilket", "vilka", "vem", "hur", "många", "var", "till", "om", "inte",
                           "heter", "har", "finns", "när", "störst"}},
        {"da", "Danish", {"og", "er", "en", "et", "i", "på", "af", "for", "som", "med", "det", "den", "hvad",
                          "hvilken", "hvilket", "hvilke", "hvem", "hvor", "mange", "til", "om", "ikke", "hedder",
                          "har", "findes", "når", "største"}},
        {"hu", "Hungarian", {"a", "az", "és", "egy", "hogy", "nem", "van", "melyik", "milyen", "ki", "mi", "hol",
                             "mikor", "hány", "mennyi", "is", "meg", "volt", "vagy", "hogyan", "ez", "csak",
                             "mint", "neve", "legnagyobb", "melyek", "át"}},
        {"ro", "Romanian", {"și", "în", "de", "la", "cu", "pe", "un", "o", "este", "care", "ce", "cine", "cum",
                            "câți", "câte", "unde", "din", "al", "ale", "lui", "pentru", "sunt", "a", "fost",
                            "nu", "se", "mai", "cel", "cea", "când"}},
        {"fi", "Finnish", {"ja", "on", "ei", "se", "mikä", "mitkä", "kuka", "missä", "milloin", "kuinka", "monta",
                           "oli", "ovat", "joka", "että", "kun", "mutta", "tai", "niin", "myös", "mitä", "minkä",
                           "suurin", "mistä", "paljonko"}},
    };
    return all;
}

// Each little word with the languages that have it.
const std::unordered_map<std::string, std::vector<int>>& by_word() {
    // The lambda runs once, on the first call, and the map is constant afterwards.
    static const auto map = [] {
        std::unordered_map<std::string, std::vector<int>> m;
        const auto& all = languages();
        for (int i = 0; i < static_cast<int>(all.size()); ++i)
            for (const char* w : all[i].words) {
                std::vector<int>& in = m[w];
                // The languages are visited in rising order, so a repeat within one list can only
                // be the last number added. Without this check a word listed twice would count its
                // language twice and shrink the share of the others.
                if (in.empty() || in.back() != i) in.push_back(i);
            }
        return m;
    }();
    return map;
}

// What it takes to name a language: this many words' worth of it, and this
// much more than the next language has.
constexpr double least_evidence = 1.5;
// A factor, not a difference: with the runner-up at 2 the best needs at least 3.
constexpr double least_lead = 1.5;

}  // namespace

std::string guess_language(const std::vector<std::string>& texts) {
    const auto& all = languages();
    const auto& words = by_word();
    // One score for each entry of languages(), in the same order.
    std::vector<double> score(all.size(), 0.0);
    for (const std::string& t : texts)
        for (const std::string& w : word_sequence(t)) {
            auto it = words.find(w);
            if (it == words.end()) continue;
            // A word is worth one point in all, split evenly. In "What is the capital", "what" and
            // "the" are listed for English alone and "is" for English, Dutch and Hungarian, so
            // English gets 1 + 1/3 + 1 = 2.33 and the other two 0.33 each; "capital" is in no list
            // and adds nothing.
            for (int i : it->second) score[i] += 1.0 / static_cast<double>(it->second.size());
        }
    // One pass finds the best score and the runner-up. It starts with entry 0 as the best, so the
    // loop begins at 1.
    int best = 0;
    double second = 0;
    for (int i = 1; i < static_cast<int>(score.size()); ++i) {
        if (score[i] > score[best]) {
            // The best so far is never below `second`, so when it is overtaken it becomes the
            // runner-up. Scores 1, 3, 2 leave `second` at 1 after the 3 and at 2 after the last.
            second = score[best];
            best = i;
        } else if (score[i] > second) {
            second = score[i];
        }
    }
    // The first test also covers no texts or no known words, where every score is 0. The second
    // turns away close calls: 2.33 against 0.33 passes, as 0.5 would be enough, but 2 against 1.5
    // fails, as 2.25 is needed.
    if (score[best] < least_evidence || score[best] < least_lead * second) return "";
    return all[best].tag;
}

// Only the questions: answers are often names ("The Beatles") or numbers.
std::string pack_language(const pack& p) {
    // The first line of a block is taken as its question; a block without lines adds nothing, and
    // a pack without questions gives an empty tag.
    std::vector<std::string> texts;
    for (const stage& s : p.stages)
        for (const block& b : s.blocks)
            if (!b.lines.empty()) texts.push_back(b.lines.front().text);
    return guess_language(texts);
}

std::string language_name(const std::string& tag) {
    // Drops a region or script: "pt-BR" is looked up as "pt". Without a '-' find gives npos and
    // substr keeps the whole tag.
    std::string primary = tag.substr(0, tag.find('-'));
    for (const language& l : languages())
        if (primary == l.tag) return l.name;
    // The whole tag is given back, not only its primary part: "ja-JP" stays "ja-JP".
    return tag;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Moodle XML, as Moodle exports a question bank: <quiz> of <question>s; a
// category question starts a stage, multiple choice questions of one right
// answer are read, other types are skipped one by one.
#include <cstdlib>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"
#include "pack/readers/xml_tree.h"
#include "pack/text/html_text.h"
#include "pack/text/words.h"

namespace {

// The last part of "$course$/top/Science/Planets".
std::string category_name(const std::string& path) {
    std::string part, last;
    // Runs one step past the end so that the last part is closed like the others. Blank parts do
    // not replace `last`: "top/Science/" gives "Science".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string_view p = trimmed(part);
            if (!p.empty()) last = std::string(p);
            part.clear();
        } else {
            part += path[i];
        }
    }
    return last;
}

// A <questiontext>, <answer> or <name>: its <text>, made plain when written in HTML.
imported_text text_of(xmlNode* holder, std::vector<problem>& problems) {
    // Without a <text> child the holder's own content and line are used.
    xmlNode* t = child(holder, "text");
    std::string raw = content(t ? t : holder);
    std::string format = attribute(holder, "format");
    imported_text out{raw, line_of(t ? t : holder), 0};
    // A stated format decides; only when there is none do a '<' or '&' in the text make it HTML.
    // Text in another stated format keeps such characters as they are.
    bool html = format == "html" || format == "moodle_auto_format" ||
                (format.empty() && (raw.find('<') != std::string::npos || raw.find('&') != std::string::npos));
    if (html) {
        std::vector<std::string> unknown;
        out.text = html_text(raw, unknown);
        for (const std::string& u : unknown)
            problems.push_back({out.line, true, "unknown character reference " + u + " left as it is"});
    }
    // Trimmed after the conversion, which can itself leave blanks at the ends.
    out.text = std::string(trimmed(out.text));
    return out;
}

// Null for a type without a title of its own; the caller then quotes the type as written.
const char* type_title(const std::string& type) {
    if (type == "truefalse") return "a true/false question";
    if (type == "shortanswer") return "a short-answer question";
    if (type == "numerical") return "a numerical question";
    if (type == "essay") return "an essay question";
    if (type == "matching" || type == "randomsamatch") return "a matching question";
    if (type == "cloze" || type == "multianswer") return "a cloze question (embedded answers)";
    if (type == "description") return "a description (no answers)";
    if (type == "multichoiceset") return "a question of several right answers";
    return nullptr;
}

void read_moodle_xml(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                     std::string&) {
    choice_builder builder;
    builder.builder.fallback_name = o.name;
    xml_document doc = read_xml(bytes, problems);
    if (!doc) return;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    std::string key;
    imported_text stage{"", 0, 0};
    int nth = 0;
    for (xmlNode* q : children(root, "question")) {
        // Counted before anything is skipped, categories included, so the ordinal in a question's
        // record matches its place among the file's <question> elements.
        ++nth;
        std::string type = attribute(q, "type");
        int line = line_of(q);
        // A category holds for the questions after it until the next one. Questions before the
        // first category go under an empty key and title.
        if (type == "category") {
            xmlNode* c = child(q, "category");
            std::string path = content(child(c, "text") ? child(c, "text") : c);
            // The key is the whole path and the title only its last part, so "A/Misc" and "B/Misc"
            // have different keys though both are titled "Misc".
            key = std::string(trimmed(path));
            stage = {category_name(key), line_of(c), 0};
            continue;
        }
        std::string name = std::string(trimmed(content(child(child(q, "name"), "text"))));
        std::string named = name.empty() ? "" : " '" + name + "'";
        if (type != "multichoice") {
            const char* title = type_title(type);
            std::string what = title ? title : "a question of the type '" + type + "'";
            problems.push_back(skipped(line, 0, reason::question_type, what + named + ": the game asks multiple choice"));
            continue;
        }
        choice_question cq;
        cq.record = "the " + ordinal(nth) + " <question>";
        cq.q = text_of(child(q, "questiontext"), problems);
        // Falls back to the question's own line when its text has none, so that problems can still
        // point into the file.
        if (cq.q.line == 0) cq.q.line = line;
        std::string partial;
        for (xmlNode* a : children(q, "answer")) {
            double fraction = std::atof(attribute(a, "fraction").c_str());
            // Strictly between 0 and 100 is partial credit; 0 and negative fractions are plain
            // wrong answers. Two answers of 50 and one of 0 give "50%, 50%".
            if (fraction > 0 && fraction < 100) partial += (partial.empty() ? "" : ", ") + attribute(a, "fraction") + "%";
            cq.answers.push_back(text_of(a, problems));
            cq.right.push_back(fraction >= 100);
        }
        // One partial answer skips the whole question, even when another is worth 100. The texts
        // have been converted by then, so their character warnings stay in `problems`.
        if (!partial.empty()) {
            problems.push_back(skipped(line, 0, reason::answer_count,
                                       "answers worth part of the marks (" + partial + ")" + named +
                                           ": the game has one right answer"));
            continue;
        }
        builder.add(key, stage, cq, problems);
    }
    out = builder.take(problems);
}

// <quiz> of <question type="...">; another <quiz> is XML of its own vocabulary.
int looks_like_moodle_xml(std::string_view bytes) {
    // The root alone is not enough, as other formats may use <quiz>; the space after "<question"
    // asks for a tag that goes on to its attributes.
    return root_name(bytes) == "quiz" && bytes.find("<question ") != std::string_view::npos ? certain : 0;
}

}  // namespace

// `extern` gives the constant external linkage, which a const at namespace scope lacks by default.
extern const format_info moodle_xml_format{"moodle", "Moodle XML", {".xml"}, looks_like_moodle_xml, read_moodle_xml};

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// QTI 1.2, as learning-management systems export quizzes and banks:
// <questestinterop> of <item>s, each a <response_lid> of labelled choices
// and <respcondition>s that give marks (<setvar>) to the right ones. A
// section's title names its stage, else the assessment's.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "pack/readers/choices.h"
#include "pack/readers/formats.h"
#include "pack/readers/xml_tree.h"
#include "pack/text/html_text.h"

namespace {

// Turns a QTI 1.2 tree into multiple-choice questions grouped by stage. read_qti parses the XML
// and hands the root to qti_reader, whose walk descends through assessments, sections and object
// banks, carrying the nearest title down as the stage. Each item is either reported as skipped or
// gathered into a choice_question, with the idents that earn marks matched against its labels. The
// choice_builder collects the questions, and its take yields the pack once the walk is over.
bool named(const xmlNode* n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// The texts of a <material>, made plain when they are HTML.
std::string material_text(xmlNode* material, std::vector<problem>& problems, int line) {
    std::vector<xmlNode*> texts;
    descendants(material, "mattext", texts);
    std::string out;
    for (xmlNode* t : texts) {
        std::string raw = content(t);
        std::string type = attribute(t, "texttype");
        // The markup test does not rely on texttype alone: a text with "<" or "&" goes through
        // html_text even when it is declared plain.
        if (type.find("html") != std::string::npos || raw.find('<') != std::string::npos ||
            raw.find('&') != std::string::npos) {
            std::vector<std::string> unknown;
            raw = html_text(raw, unknown);
            for (const std::string& u : unknown)
                problems.push_back({line, true, "unknown character reference " + u + " left as it is"});
        }
        // The space goes in only once there is text, so several mattext parts join as "a b"
        // without a leading blank.
        if (!out.empty()) out += ' ';
        out += std::string(trimmed(raw));
    }
    return out;
}

// The type an LMS wrote in the item's metadata: "multiple_choice_question" ...
std::string metadata_type(xmlNode* item) {
    std::vector<xmlNode*> fields;
    descendants(child(item, "itemmetadata"), "qtimetadatafield", fields);
    for (xmlNode* f : fields) {
        std::string label(trimmed(content(child(f, "fieldlabel"))));
        // The first field with one of these labels decides, even if its entry is empty; later
        // fields are not looked at.
        if (label == "question_type" || label == "cc_profile" || label == "qmd_itemtype")
            return std::string(trimmed(content(child(f, "fieldentry"))));
    }
    return "";
}

// Keys are matched as substrings, so "true_false_question" finds "true_false", and the first hit
// in table order wins. Null means the type rules nothing out, as for "multiple_choice_question" or
// an item with no type, and the caller goes on to count the choice lists.
const char* type_title(const std::string& type) {
    static const struct {
        const char* key;
        const char* title;
    } titles[] = {
        {"true_false", "a true/false question"},   {"essay", "an essay question"},
        {"short_answer", "a short-answer question"}, {"numerical", "a numerical question"},
        {"matching", "a matching question"},       {"fill_in", "a fill-in-the-blanks question"},
        {"dropdown", "a question of drop-down lists"}, {"text_only", "a description (no answers)"},
        {"file_upload", "a file upload"},           {"calculated", "a calculated question"},
    };
    for (const auto& t : titles)
        if (type.find(t.key) != std::string::npos) return t.title;
    return nullptr;
}

// The idents that <respcondition>s give marks to.
std::vector<std::string> right_idents(xmlNode* item) {
    std::vector<std::string> out;
    std::vector<xmlNode*> conditions;
    descendants(child(item, "resprocessing"), "respcondition", conditions);
    for (xmlNode* c : conditions) {
        bool marks = false;
        for (xmlNode* s : children(c, "setvar")) {
            std::string v(trimmed(content(s)));
            std::string action = attribute(s, "action");
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // A number only if strtod used up the whole string: "100" qualifies, while "" and "10
            // points" do not.
            bool number = end != v.c_str() && *end == 0;
            // Marks are given by a positive number or by a value that is not a number, such as a
            // variable's name. "0", a negative number and an empty value give none, nor does a
            // setvar whose action is "Subtract". One setvar that gives marks is enough for the
            // condition.
            if ((number && d > 0) || (!number && !v.empty())) marks = marks || action != "Subtract";
        }
        if (!marks) continue;
        std::vector<xmlNode*> equals;
        descendants(child(c, "conditionvar"), "varequal", equals);
        for (xmlNode* e : equals) {
            bool negated = false;
            // Climbs from the varequal to its conditionvar looking for a "not" on the way. Such an
            // ident is one the answer must not be, so it is left out of the right ones.
            for (xmlNode* p = e->parent; p && !named(p, "conditionvar"); p = p->parent) negated = negated || named(p, "not");
            if (!negated) out.push_back(std::string(trimmed(content(e))));
        }
    }
    return out;
}

// "root_section" is treated as no title, so walk keeps the stage from further out: in an
// assessment "Biology", items under root_section stay in "Biology", while those under a section
// "Cells" go to "Cells".
std::string title_of(const xmlNode* n) {
    std::string t(trimmed(attribute(n, "title")));
    return t == "root_section" ? "" : t;
}

class qti_reader {
public:
    std::vector<problem>& problems;
    choice_builder builder;

    explicit qti_reader(std::vector<problem>& p) : problems(p) {}

    // Containers may nest to any depth, and an untitled one passes on the stage it was given.
    // Elements of other names are not entered, so an item inside one is not found.
    void walk(xmlNode* n, const imported_text& stage) {
        for (xmlNode* c = n->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (named(c, "item")) {
                item(c, stage);
            } else if (named(c, "assessment") || named(c, "section") || named(c, "objectbank")) {
                std::string t = title_of(c);
                walk(c, t.empty() ? stage : imported_text{t, line_of(c), 0});
            }
        }
    }

private:
    void item(xmlNode* it, const imported_text& stage) {
        int line = line_of(it);
        std::string name(trimmed(attribute(it, "title")));
        std::string quoted = name.empty() ? "" : " '" + name + "'";
        std::string type = metadata_type(it);
        xmlNode* presentation = child(it, "presentation");
        std::vector<xmlNode*> lids;
        descendants(presentation, "response_lid", lids);
        const char* title = type_title(type);
        // The metadata type is judged first, so a true/false item is skipped even when it has a
        // single list of choices. Past these checks there is exactly one response_lid, which
        // lids.front() below depends on.
        if (!title && lids.empty()) title = "a question of another kind than multiple choice";
        if (!title && lids.size() > 1) title = "a question of several lists of choices";
        if (title) {
            problems.push_back(skipped(line, 0, reason::question_type,
                                       std::string(title) + quoted + ": the game asks multiple choice"));
            return;
        }
        choice_question q;
        // The question is the presentation's material outside the choices.
        std::string text;
        // Only material directly here or directly in a flow is taken. Searching all descendants
        // would mix the texts of the choices into the question.
        for (xmlNode* c = presentation ? presentation->children : nullptr; c; c = c->next)
            if (named(c, "material") || named(c, "flow")) {
                if (named(c, "flow"))
                    for (xmlNode* m : children(c, "material")) text += material_text(m, problems, line) + " ";
                else
                    text += material_text(c, problems, line) + " ";
            }
        q.q = {std::string(trimmed(text)), line, 0};
        std::vector<std::string> rights = right_idents(it);
        std::vector<xmlNode*> labels;
        descendants(lids.front(), "response_label", labels);
        for (xmlNode* l : labels) {
            q.answers.push_back({material_text(l, problems, line_of(l)), line_of(l), 0});
            // right runs parallel to answers, one entry for each label, and several may be true.
            // An ident that no condition gives marks to is entered as false.
            q.right.push_back(std::find(rights.begin(), rights.end(), attribute(l, "ident")) != rights.end());
        }
        builder.add(stage.text, stage, q, problems);
    }
};

void read_qti(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
              std::string&) {
    qti_reader r(problems);
    r.builder.builder.fallback_name = o.name;
    // doc owns the nodes that walk visits, so it has to outlive the walk. If parsing fails, out is
    // left untouched.
    xml_document doc = read_xml(bytes, problems);
    if (!doc) return;
    r.walk(xmlDocGetRootElement(doc.get()), {"", 0, 0});
    out = r.builder.take(problems);
}

// The root element decides, since the extension .xml alone does not tell one XML vocabulary from
// another.
int looks_like_qti(std::string_view bytes) { return root_name(bytes) == "questestinterop" ? certain : 0; }

}  // namespace

extern const format_info qti_format{"qti", "QTI 1.2", {".xml", ".qti"}, looks_like_qti, read_qti};

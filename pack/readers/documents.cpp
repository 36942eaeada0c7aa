// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Word (.docx) and OpenDocument (.odt) texts, as teachers write their
// quizzes: a ZIP archive of XML parts, read into the lines the document
// shows (list labels from its list definitions, a line for each paragraph and
// table cell, the marks its runs carry) and read as labelled text.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "pack/readers/document_lines.h"
#include "pack/readers/formats.h"
#include "pack/readers/labelled_text.h"
#include "pack/readers/xml_tree.h"
#include "pack/readers/zip_archive.h"

namespace {

// Unpacks a Word or OpenDocument archive, parses its XML parts and walks the text into marked
// lines, which read_document_lines turns into a pack. Each format has a reader that holds its
// styles, list definitions, counters and lines. Styles and lists must be loaded before the body is
// walked, since each paragraph looks up its marks and label there. Labels come from running
// counters, so paragraphs have to be visited once and in document order. A main part that cannot
// be read ends the import with an error, while a document without a styles or numbering part is
// still read.
bool named(const xmlNode* n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), name) == 0;
}

// An attribute in any namespace by its local name.
std::string prop(const xmlNode* n, const char* name) {
    // A null node has no attributes and gives "", the same as a missing or empty attribute, so
    // callers can pass the result of a failed lookup.
    for (const xmlAttr* a = n ? n->properties : nullptr; a; a = a->next)
        if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0 && a->children && a->children->content)
            return reinterpret_cast<const char*>(a->children->content);
    return "";
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A numbering format ("decimal", "lowerLetter" or ODF's "1", "a") applied to `n`.
std::string counter_text(const std::string& format, int n) {
    // Counts a to z, then aa, ab and on, with no letter for zero, hence the k - 1. For n = 28 it
    // puts down 'b' (27 % 26 = 1), goes on with k = 1 and puts 'a' before it: "ab".
    auto letters = [n](char base) {
        std::string s;
        for (int k = n; k > 0; k = (k - 1) / 26) s.insert(s.begin(), static_cast<char>(base + (k - 1) % 26));
        return s;
    };
    // Takes the largest value that fits until nothing is left; the pairs such as "iv" are in the
    // table, so 14 gives "x" and then "iv". The limit of 3999 keeps the text short for huge
    // counters.
    auto roman = [n](bool upper) {
        static const std::pair<int, const char*> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                            {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                            {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                            {1, "i"}};
        std::string s;
        int left = std::min(n, 3999);
        for (const auto& [v, t] : parts)
            for (; left >= v; left -= v) s += t;
        if (upper)
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    // Letters and Roman numerals have no zero, so a counter at or below it gives no text in any
    // format.
    if (n <= 0) return "";
    if (format == "lowerLetter" || format == "a") return letters('a');
    if (format == "upperLetter" || format == "A") return letters('A');
    if (format == "lowerRoman" || format == "i") return roman(false);
    if (format == "upperRoman" || format == "I") return roman(true);
    // Formats not named above fall back to plain digits.
    return std::to_string(n);
}

// The element alone switches a property on, so one without a value counts; only "0", "false" and
// "none" (an underline's way to say no) switch it off.
bool on(const xmlNode* property) {
    if (!property) return false;
    std::string v = prop(property, "val");
    return v != "0" && v != "false" && v != "none";
}

// ---- Word ----

struct word_level {
    // In `text` a '%' and a digit stand for the counter of that level, counted from 1, so the
    // default "%1." shows "3." for the third item.
    std::string format = "decimal", text = "%1.";
    int start = 1;
};

// A num_id of -1 means that the style names no list, which sends the search on to the style it is
// based on.
struct word_style {
    std::string based_on;
    int num_id = -1, level = 0;
    unsigned marks = 0;
};

// Gathers the lines of one Word document. A list reference is followed in two steps, from numId
// through `nums` to the levels in `abstracts`, while the counters belong to the numId, so two
// lists of the same look count apart.
struct word_reader {
    std::map<std::string, std::array<word_level, 9>> abstracts;  // by abstractNumId
    std::map<int, std::string> nums;                               // numId to abstractNumId
    std::map<int, std::array<int, 9>> counters;                    // by numId
    std::map<std::string, word_style> styles;
    std::vector<marked_line> lines;
    int paragraph = 0;

    static unsigned run_marks(const xmlNode* rpr) {
        unsigned m = 0;
        if (!rpr) return m;
        if (on(child(rpr, "b"))) m |= mark_bold;
        if (on(child(rpr, "i"))) m |= mark_italic;
        if (on(child(rpr, "u"))) m |= mark_underline;
        if (on(child(rpr, "highlight"))) m |= mark_highlight;
        // Shading behind text counts as a highlight, unless it is white or automatic and so not
        // seen on the page.
        if (const xmlNode* shd = child(rpr, "shd")) {
            std::string fill = lower(prop(shd, "fill"));
            if (!fill.empty() && fill != "auto" && fill != "ffffff") m |= mark_highlight;
        }
        if (const xmlNode* c = child(rpr, "color")) {
            // Black and automatic are the normal text colours and mark nothing.
            std::string v = lower(prop(c, "val"));
            if (!v.empty() && v != "auto" && v != "000000") m |= mark_colour;
        }
        return m;
    }

    void read_numbering(const xmlNode* root) {
        for (xmlNode* a : children(root, "abstractNum")) {
            // Looking the entry up creates it with nine default levels, so levels that the part
            // does not define still have a format and a start.
            std::array<word_level, 9>& levels = abstracts[prop(a, "abstractNumId")];
            for (xmlNode* l : children(a, "lvl")) {
                int i = std::atoi(prop(l, "ilvl").c_str());
                // The array has nine levels, 0 to 8; any other number in the file would write
                // outside it.
                if (i < 0 || i > 8) continue;
                if (xmlNode* f = child(l, "numFmt")) levels[i].format = prop(f, "val");
                if (xmlNode* t = child(l, "lvlText")) levels[i].text = prop(t, "val");
                if (xmlNode* s = child(l, "start")) levels[i].start = std::atoi(prop(s, "val").c_str());
            }
        }
        for (xmlNode* n : children(root, "num")) {
            int id = std::atoi(prop(n, "numId").c_str());
            nums[id] = prop(child(n, "abstractNumId"), "val");
        }
    }

    void read_styles(const xmlNode* root) {
        for (xmlNode* s : children(root, "style")) {
            // Only the name of the parent is kept here and followed later, so styles may come in
            // any order in the part.
            word_style& w = styles[prop(s, "styleId")];
            w.based_on = prop(child(s, "basedOn"), "val");
            if (xmlNode* ppr = child(s, "pPr"))
                if (xmlNode* num = child(ppr, "numPr")) {
                    w.num_id = std::atoi(prop(child(num, "numId"), "val").c_str());
                    w.level = std::atoi(prop(child(num, "ilvl"), "val").c_str());
                }
            w.marks = run_marks(child(s, "rPr"));
        }
    }

    // The style's list and marks, through what it is based on.
    void style_of(const std::string& id, int& num_id, int& level, unsigned& marks) const {
        std::string at = id;
        // The limit ends the walk when styles are based on each other in a circle.
        for (int depth = 0; depth < 20 && !at.empty(); ++depth) {
            auto s = styles.find(at);
            if (s == styles.end()) break;
            // The nearest style with a list decides, and the caller must pass num_id as -1 for it
            // to be filled in. Marks, by contrast, add up along the whole chain.
            if (num_id < 0 && s->second.num_id >= 0) {
                num_id = s->second.num_id;
                level = s->second.level;
            }
            marks |= s->second.marks;
            at = s->second.based_on;
        }
    }

    // Moves the counters on as well as giving the text, so it must be called just once for each
    // paragraph shown. Lists numbered 0, unknown lists and levels outside 0 to 8 give "" and count
    // nothing.
    std::string label(int num_id, int level) {
        auto n = nums.find(num_id);
        if (num_id <= 0 || n == nums.end() || level < 0 || level > 8) return "";
        const std::array<word_level, 9>& levels = abstracts[n->second];
        auto [c, fresh] = counters.try_emplace(num_id);
        // Counters start one below the first number, because the step that follows adds one before
        // the label is made.
        if (fresh)
            for (int i = 0; i < 9; ++i) c->second[i] = levels[i].start - 1;
        ++c->second[level];
        // A new item makes the levels under it start again: after "1." with "a)" and "b)", the
        // next "2." is followed by "a)".
        for (int i = level + 1; i < 9; ++i) c->second[i] = levels[i].start - 1;
        const word_level& l = levels[level];
        // Tested only after the counting, so a bullet has no label but still restarts the levels
        // below it.
        if (l.format == "bullet" || l.format == "none") return "";
        std::string out;
        for (std::size_t i = 0; i < l.text.size(); ++i) {
            // With the text "%1.%2)" and counters at 2 and 3, the label becomes "2.3)". Each
            // number is shown in the format of its own level, and other characters are copied.
            if (l.text[i] == '%' && i + 1 < l.text.size() && l.text[i + 1] >= '1' && l.text[i + 1] <= '9') {
                int k = l.text[++i] - '1';
                out += counter_text(levels[k].format, c->second[k]);
            } else {
                out += l.text[i];
            }
        }
        return out;
    }

    // The runs of a paragraph, or of what holds runs in it (links, fields, content controls).
    void runs(const xmlNode* n, unsigned style_marks, document_line& line) {
        for (const xmlNode* c = n->children; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE) continue;
            if (named(c, "r")) {
                unsigned m = style_marks | run_marks(child(c, "rPr"));
                for (const xmlNode* part = c->children; part; part = part->next) {
                    // Tabs and breaks become a space, so that the words on either side do not run
                    // together and the paragraph stays one line.
                    if (named(part, "t"))
                        line.add(content(part), m);
                    else if (named(part, "tab") || named(part, "br"))
                        line.add(" ", m);
                    else if (named(part, "sym"))
                        line.add_symbol(prop(part, "char"));
                }
            } else if (named(c, "checkbox")) {
                // A content control's check box keeps its state in its properties, outside any
                // run, so it is picked up here on the way down.
                if (on(child(c, "checked"))) line.ticked = true;
            } else if (!named(c, "pPr") && !named(c, "rPr") && !named(c, "del") && !named(c, "moveFrom")) {
                // Anything else may wrap runs and is searched too. Deleted text and the old place
                // of moved text are left out, so the line reads as the document now stands.
                runs(c, style_marks, line);
            }
        }
    }

    document_line paragraph_line(const xmlNode* p) {
        document_line line;
        // Counts every paragraph from 1, empty ones and those in tables included; this is the line
        // number that goes with the text.
        line.number = ++paragraph;
        int num_id = -1, level = 0;
        unsigned style_marks = 0;
        const xmlNode* ppr = child(p, "pPr");
        if (ppr) {
            if (xmlNode* num = child(ppr, "numPr")) {
                num_id = std::atoi(prop(child(num, "numId"), "val").c_str());
                level = std::atoi(prop(child(num, "ilvl"), "val").c_str());
            }
            int style_num = -1, style_level = 0;
            style_of(prop(child(ppr, "pStyle"), "val"), style_num, style_level, style_marks);
            // The paragraph's own list comes before its style's. A numId of 0, Word's way to take
            // a paragraph out of a list, is not below zero and so keeps the style's list from
            // coming back.
            if (num_id < 0) {
                num_id = style_num;
                level = style_level;
            }
        } else {
            // A paragraph without properties takes its marks from the style "Normal"; a list there
            // is looked up but not used.
            int unused = -1, unused_level = 0;
            style_of("Normal", unused, unused_level, style_marks);
        }
        runs(p, style_marks, line);
        // The runs must be read first: an empty paragraph gets no label and uses up no number, so
        // the next item follows on from the last one shown.
        if (!line.empty()) line.label = label(num_id, level);
        line.starts_item = !line.label.empty() && level == 0;
        return line;
    }

    // Inside a table the lines go to the current cell, elsewhere (`table_cell_of` null) straight
    // to `lines`.
    void body(const xmlNode* n, document_table* table_cell_of) {
        for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
            if (named(c, "p")) {
                document_line l = paragraph_line(c);
                if (table_cell_of)
                    table_cell_of->add_to_cell(std::move(l));
                else
                    lines_add(std::move(l));
            } else if (named(c, "tbl")) {
                document_table t;
                for (xmlNode* tr : children(c, "tr")) {
                    t.new_row();
                    for (xmlNode* tc : children(tr, "tc")) {
                        t.new_cell();
                        body(tc, &t);
                    }
                }
                // Written out once the table is complete, as its layout is judged from all rows. A
                // table inside a cell therefore comes out ahead of the one around it.
                t.to_lines(lines);
            } else if (named(c, "sdt") || named(c, "sdtContent") || named(c, "customXml") || named(c, "ins")) {
                // Content controls, custom XML and inserted text only wrap paragraphs, so they are
                // passed through with the same target.
                body(c, table_cell_of);
            }
        }
    }

    void lines_add(const document_line& l) { l.to(lines); }
};

// ---- OpenDocument ----

struct odf_level {
    // `shown` is how many levels the label includes, the item's own and those above it: 2 on the
    // second level gives labels like "2.3".
    std::string format, prefix, suffix;
    int start = 1, shown = 1;
    bool bullet = false;
};

// `marks_given` tells a style that sets text properties without any mark from one that sets none
// and leaves them to its parent.
struct odf_style {
    std::string parent, list_style;
    unsigned marks = 0;
    bool marks_given = false;
};

// Gathers the lines of one OpenDocument text. List counters are handed down through nested lists
// and kept in `continued` under the style's name, for a later list that goes on counting.
struct odf_reader {
    std::map<std::string, odf_style> styles;
    std::map<std::string, std::array<odf_level, 10>> list_styles;
    std::map<std::string, std::array<int, 10>> continued;  // counters of the last list of each style
    std::vector<marked_line> lines;
    int paragraph = 0;

    static unsigned text_marks(const xmlNode* props, bool& given) {
        unsigned m = 0;
        if (!props) return m;
        // Set whenever there are properties, even if no mark comes of them, so that a plain style
        // hides the bold of its parent.
        given = true;
        std::string weight = prop(props, "font-weight");
        // Weights come as words or numbers: "700" is bold, while "normal" reads as 0 and is not.
        if (weight == "bold" || std::atoi(weight.c_str()) >= 600) m |= mark_bold;
        if (prop(props, "font-style") == "italic") m |= mark_italic;
        std::string u = prop(props, "text-underline-style");
        if (!u.empty() && u != "none") m |= mark_underline;
        std::string bg = lower(prop(props, "background-color"));
        if (!bg.empty() && bg != "transparent" && bg != "#ffffff") m |= mark_highlight;
        std::string colour = lower(prop(props, "color"));
        if (!colour.empty() && colour != "#000000") m |= mark_colour;
        return m;
    }

    void read_styles(const xmlNode* holder) {
        for (const xmlNode* s = holder ? holder->children : nullptr; s; s = s->next) {
            if (named(s, "style")) {
                odf_style& o = styles[prop(s, "name")];
                o.parent = prop(s, "parent-style-name");
                o.list_style = prop(s, "list-style-name");
                o.marks = text_marks(child(s, "text-properties"), o.marks_given);
            } else if (named(s, "list-style")) {
                std::array<odf_level, 10>& levels = list_styles[prop(s, "name")];
                for (const xmlNode* l = s->children; l; l = l->next) {
                    if (l->type != XML_ELEMENT_NODE) continue;
                    // Levels count from 1 in the file and from 0 here; a missing level becomes -1
                    // and is skipped by the next check.
                    int i = std::atoi(prop(l, "level").c_str()) - 1;
                    if (i < 0 || i > 9) continue;
                    levels[i].bullet = !named(l, "list-level-style-number");
                    levels[i].format = prop(l, "num-format");
                    levels[i].prefix = prop(l, "num-prefix");
                    levels[i].suffix = prop(l, "num-suffix");
                    if (std::string s2 = prop(l, "start-value"); !s2.empty()) levels[i].start = std::atoi(s2.c_str());
                    // A label can show no more levels than there are down to its own, so 5 on the
                    // third level (i = 2) becomes 3. Without this, list() would start at a
                    // negative level.
                    if (std::string d = prop(l, "display-levels"); !d.empty())
                        levels[i].shown = std::clamp(std::atoi(d.c_str()), 1, i + 1);
                }
            }
        }
    }

    // The first style up the chain that gives text properties decides alone; marks are not added
    // up as they are for Word styles.
    unsigned style_marks(const std::string& name) const {
        std::string at = name;
        for (int depth = 0; depth < 20 && !at.empty(); ++depth) {
            auto s = styles.find(at);
            if (s == styles.end()) break;
            if (s->second.marks_given) return s->second.marks;
            at = s->second.parent;
        }
        return 0;
    }

    // Only the elements named here give text; others, such as notes and comments, are left out
    // with all they hold.
    void spans(const xmlNode* n, unsigned marks, document_line& line) {
        for (const xmlNode* c = n->children; c; c = c->next) {
            if (c->type == XML_TEXT_NODE && c->content) {
                line.add(reinterpret_cast<const char*>(c->content), marks);
            } else if (named(c, "span")) {
                std::string s = prop(c, "style-name");
                // A span whose own style sets no text properties keeps the marks of what surrounds
                // it; otherwise its marks are added to them.
                bool given = styles.count(s) && styles.at(s).marks_given;
                spans(c, given ? (marks | style_marks(s)) : marks, line);
            } else if (named(c, "s")) {
                // Stands for a run of spaces and gives one, whatever its count.
                line.add(" ", marks);
            } else if (named(c, "tab") || named(c, "line-break")) {
                line.add(" ", marks);
            } else if (named(c, "a") || named(c, "text-input") || named(c, "bookmark-ref")) {
                spans(c, marks, line);
            }
        }
    }

    document_line paragraph_line(const xmlNode* p) {
        document_line line;
        line.number = ++paragraph;
        spans(p, style_marks(prop(p, "style-name")), line);
        return line;
    }

    void list(const xmlNode* l, std::string style, std::array<int, 10>& counters, int level, document_table* cell) {
        // A nested list without a style of its own goes on with the outer one, which is why
        // `style` is passed by value and changed here.
        if (std::string own = prop(l, "style-name"); !own.empty()) style = own;
        // An unknown style gets an entry with empty formats and so gives no labels. The reference
        // stays good while nested lists add entries, as a std::map does not move its elements.
        const std::array<odf_level, 10>& levels = list_styles[style];
        if (level > 9) return;
        for (const xmlNode* item = l->children; item; item = item->next) {
            if (!named(item, "list-item") && !named(item, "list-header")) continue;
            // An item's number goes to its first paragraph only; further paragraphs of the item
            // have no label.
            bool counted = false;
            for (const xmlNode* c = item->children; c; c = c->next) {
                if (named(c, "p") || named(c, "h")) {
                    document_line line = paragraph_line(c);
                    if (!counted && named(item, "list-item")) {
                        counted = true;
                        // Lifts a counter that is below the start: for a list starting at 3, 0
                        // becomes 2 and the next step makes it 3. A continued counter that is
                        // already past it is left alone.
                        if (counters[level] < levels[level].start - 1) counters[level] = levels[level].start - 1;
                        ++counters[level];
                        // Zero makes deeper levels begin again; the line above brings them to
                        // their own start when they are next used.
                        for (int k = level + 1; k < 10; ++k) counters[k] = 0;
                        if (!levels[level].bullet && !levels[level].format.empty()) {
                            std::string label = levels[level].prefix;
                            // With two levels shown, counters 2 and 3 and the suffix ")", this
                            // gives "2.3)". An outer level that has not counted yet is shown as 1.
                            for (int k = level + 1 - levels[level].shown; k <= level; ++k)
                                label += counter_text(levels[k].format, std::max(counters[k], 1)) +
                                         (k < level ? "." : "");
                            line.label = label + levels[level].suffix;
                            line.starts_item = level == 0;
                        }
                    }
                    add(std::move(line), cell);
                } else if (named(c, "list")) {
                    list(c, style, counters, level + 1, cell);
                }
            }
        }
    }

    void add(document_line line, document_table* cell) {
        if (cell)
            cell->add_to_cell(std::move(line));
        else
            line.to(lines);
    }

    void body(const xmlNode* n, document_table* cell) {
        for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
            if (named(c, "p") || named(c, "h")) {
                add(paragraph_line(c), cell);
            } else if (named(c, "list")) {
                std::string style = prop(c, "style-name");
                bool go_on = prop(c, "continue-numbering") == "true" || !prop(c, "continue-list").empty();
                std::array<int, 10> fresh{};
                // A list that goes on works on the stored counters themselves, others on zeros.
                // Which list it follows is told by the style name alone.
                std::array<int, 10>& counters = go_on && continued.count(style) ? continued[style] : fresh;
                list(c, style, counters, 0, cell);
                // Stored even for a list that began afresh, since a later one of the same style
                // may go on from it.
                continued[style] = counters;
            } else if (named(c, "table")) {
                document_table t;
                std::vector<xmlNode*> rows;
                // Rows may sit inside header or group elements, so looking only at the table's
                // direct children would miss them.
                descendants(const_cast<xmlNode*>(c), "table-row", rows);
                for (xmlNode* tr : rows) {
                    t.new_row();
                    for (xmlNode* tc : children(tr, "table-cell")) {
                        t.new_cell();
                        body(tc, &t);
                    }
                }
                t.to_lines(lines);
            } else if (named(c, "section") || named(c, "text") || named(c, "body")) {
                body(c, cell);
            }
        }
    }
};

const std::string word_kind_text = "looks like a Word document: ";
const std::string odt_kind_text = "looks like an OpenDocument text: ";

bool read_part(archive& zip, const std::string& name, const std::string& kind, std::string& text,
               std::vector<problem>& problems) {
    archive::result r = zip.read(name, text);
    // Only a part that is too large is reported here. Any other failure is just a false result, as
    // a missing part matters to some callers and not to others.
    if (r == archive::too_large_part)
        problems.push_back({0, false, kind + "its part " + name + " is " +
                                          too_large("unpacked, the document", zip.unpacked + zip.claimed,
                                                    largest_file, "a file may be")});
    return r == archive::read_whole;
}

xml_document part_document(archive& zip, const std::string& name, const std::string& kind, bool needed,
                           std::vector<problem>& problems) {
    std::string text;
    std::vector<problem> xml_problems;
    if (!read_part(zip, name, kind, text, problems)) {
        // When the part was too large, read_part has already added an error with its name, and a
        // second one would contradict it.
        if (needed && (problems.empty() || problems.back().text.find(name) == std::string::npos))
            problems.push_back({0, false, kind + "its part " + name + " is missing or damaged"});
        return nullptr;
    }
    xml_document doc = read_xml(text, xml_problems);
    if (!doc && needed) {
        // A parser message that begins with "too large" (9 characters) is passed on, since
        // "damaged" would mislead; other parser messages are replaced by the general one. For a
        // part that is not needed they are dropped.
        std::string why = !xml_problems.empty() && xml_problems.back().text.compare(0, 9, "too large") == 0
                              ? " is " + xml_problems.back().text
                              : " is missing or damaged";
        problems.push_back({0, false, kind + "its part " + name + why});
    }
    return doc;
}

void read_docx(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
               std::string& shape) {
    archive zip(bytes);
    if (!zip.open()) {
        problems.push_back({0, false, word_kind_text + "not a ZIP archive that can be read"});
        return;
    }
    xml_document doc = part_document(zip, "word/document.xml", word_kind_text, true, problems);
    if (!doc) return;
    word_reader w;
    if (xml_document styles = part_document(zip, "word/styles.xml", word_kind_text, false, problems))
        w.read_styles(xmlDocGetRootElement(styles.get()));
    if (xml_document numbering = part_document(zip, "word/numbering.xml", word_kind_text, false, problems))
        w.read_numbering(xmlDocGetRootElement(numbering.get()));
    // Reading goes on without styles or numbering, but not after an error, such as one of these
    // parts being too large: labels and marks would then be missing from the lines.
    if (!problems.empty() && !problems.back().warning) return;
    // Styles and numbering are both loaded by now, as the walk needs them from the first paragraph
    // on.
    w.body(child(xmlDocGetRootElement(doc.get()), "body"), nullptr);
    read_document_lines(w.lines, "a Word document", o, out, problems, shape);
}

void read_odt(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
              std::string& shape) {
    archive zip(bytes);
    if (!zip.open()) {
        problems.push_back({0, false, odt_kind_text + "not a ZIP archive that can be read"});
        return;
    }
    xml_document doc = part_document(zip, "content.xml", odt_kind_text, true, problems);
    if (!doc) return;
    odf_reader r;
    if (xml_document styles = part_document(zip, "styles.xml", odt_kind_text, false, problems)) {
        xmlNode* root = xmlDocGetRootElement(styles.get());
        r.read_styles(child(root, "styles"));
        r.read_styles(child(root, "automatic-styles"));
    }
    if (!problems.empty() && !problems.back().warning) return;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // Read after those of styles.xml, so where both parts use a name, the parent and marks given
    // here are the ones kept.
    r.read_styles(child(root, "automatic-styles"));
    r.body(child(child(root, "body"), "text"), nullptr);
    read_document_lines(r.lines, "an OpenDocument text", o, out, problems, shape);
}

// Searches the raw bytes without opening the archive, which works for part names because ZIP
// headers hold them uncompressed.
bool zip_holds(std::string_view b, std::string_view name) {
    return b.substr(0, 4) == "PK\x03\x04" && b.find(name) != std::string_view::npos;
}

int looks_like_docx(std::string_view b) { return zip_holds(b, "word/document.xml") ? 100 : 0; }
// This is not a part's name but the content of the "mimetype" entry, which OpenDocument packages
// store uncompressed so that it can be found this way.
int looks_like_odt(std::string_view b) { return zip_holds(b, "application/vnd.oasis.opendocument.text") ? 100 : 0; }

}  // namespace

extern const format_info docx_format{"docx", "a Word document", {".docx"}, looks_like_docx, read_docx};
extern const format_info odt_format{"odt", "an OpenDocument text", {".odt"}, looks_like_odt, read_odt};

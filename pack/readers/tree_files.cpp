// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// YAML and XML of any vocabulary, made the tree the shape inference reads
// (infer.h): YAML through yaml-cpp, XML through libxml2.
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "pack/readers/formats.h"
#include "pack/readers/infer.h"
#include "pack/readers/json.h"
#include "pack/readers/xml_tree.h"
#include "pack/text/lines.h"

#ifdef MARVOLAN_PACK_YAML
#include <yaml-cpp/yaml.h>
#endif

namespace {

using json::value;

// Reads XML and YAML into one kind of tree, json::value, and passes it to read_tree, which finds
// the questions in it. Each format has a function that scores how much a text looks like it and
// one that reads it, tied together by the entries at the end. Nesting is bounded by
// json::max_depth: XML leaves out what lies deeper, while YAML is refused, first by a scan of the
// text and then by a budget while the nodes are copied. Without MARVOLAN_PACK_YAML the YAML reader
// only reports a problem.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Skips a UTF-8 byte order mark and leading white space, then gives at most 256 bytes. The result
// is a view into `b`, and is empty when there is nothing but space.
std::string_view first_text(std::string_view b) {
    if (starts_with(b, "\xEF\xBB\xBF")) b.remove_prefix(3);
    std::size_t at = 0;
    while (at < b.size() && std::isspace(static_cast<unsigned char>(b[at]))) ++at;
    return b.substr(at, 256);
}

// ---- XML ----------------------------------------------------------------------

std::string name_of(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

// An element as a value: its text alone when it has nothing else; else an
// object of its attributes and children, children of a name given more than
// once as a list, and its own text as "#text".
void from_xml(const xmlNode* n, value& out, int depth) {
    out.line = line_of(n);
    bool elements = false;
    for (const xmlNode* c = n->children; c; c = c->next) elements = elements || c->type == XML_ELEMENT_NODE;
    // An attribute is enough to make an object: <a>x</a> is the string "x", but <a id="1">x</a>
    // has the members id and "#text".
    if (!elements && !n->properties) {
        out.kind = value::string;
        out.s = std::string(trimmed(content(n)));
        return;
    }
    out.kind = value::object;
    for (const xmlAttr* a = n->properties; a; a = a->next) {
        value v;
        v.kind = value::string;
        v.line = out.line;
        // libxml2 allocates this string and may give null, so it is copied first and then released
        // with xmlFree.
        xmlChar* t = xmlNodeListGetString(n->doc, a->children, 1);
        v.s = t ? reinterpret_cast<const char*>(t) : "";
        xmlFree(t);
        out.members.push_back({reinterpret_cast<const char*>(a->name), std::move(v)});
    }
    // At the limit an element keeps its attributes but loses its text and children, which ends the
    // recursion.
    if (depth >= json::max_depth) return;
    // Names are counted in a pass of their own, because the first child of a name must already
    // know whether others follow.
    std::map<std::string, int> count;
    std::string text;
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) ++count[name_of(c)];
        if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE)
            text += reinterpret_cast<const char*>(c->content);
    }
    if (!trimmed(text).empty()) {
        value v;
        v.kind = value::string;
        v.s = std::string(trimmed(text));
        v.line = out.line;
        out.members.push_back({"#text", std::move(v)});
    }
    // Where each list stands in out.members. An index is kept rather than a pointer, since adding
    // members can move them.
    std::map<std::string, std::size_t> list_at;
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        std::string k = name_of(c);
        value v;
        from_xml(c, v, depth + 1);
        // With the children q, a, a, the member q is a plain value and a is a list of two, placed
        // where the first a stood.
        if (count[k] == 1) {
            out.members.push_back({k, std::move(v)});
            continue;
        }
        auto it = list_at.find(k);
        if (it == list_at.end()) {
            value list;
            list.kind = value::array;
            list.line = v.line;
            // The size is taken before the push, so it is the index the new list is about to get.
            it = list_at.emplace(k, out.members.size()).first;
            out.members.push_back({k, std::move(list)});
        }
        out.members[it->second].second.items.push_back(std::move(v));
    }
}

void read_xml_records(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
                      std::string& shape) {
    xml_document doc = read_xml(bytes, problems);
    if (!doc) return;
    value root;
    from_xml(xmlDocGetRootElement(doc.get()), root, 0);
    read_tree(root, "XML", o, out, problems, shape);
}

int looks_like_xml(std::string_view b) {
    // Wants "<?xml" or '<' with a letter after it, so a text that opens with "<!" scores 0.
    std::string_view t = first_text(b);
    return starts_with(t, "<?xml") || (starts_with(t, "<") && t.size() > 1 && std::isalpha(static_cast<unsigned char>(t[1])))
               ? 30
               : 0;
}

// ---- YAML ---------------------------------------------------------------------

// Flow collections nested deeper than the JSON reader allows are refused
// before the parser, which recurses, sees them.
bool too_deep(std::string_view b) {
    // Block nesting: a line's indent and its run of "- " items.
    for (std::string_view line : split_lines(b)) {
        // Indent and dashes together estimate a line's depth. In "    - - x" the text starts at 8
        // after 2 dashes, which makes 10.
        std::size_t at = 0, dashes = 0;
        while (at < line.size() && line[at] == ' ') ++at;
        while (at + 1 < line.size() && line[at] == '-' && line[at + 1] == ' ') {
            ++dashes;
            at += 2;
            while (at < line.size() && line[at] == ' ') ++at;
        }
        if (at + dashes > 8 * json::max_depth) return true;
    }
    int depth = 0;
    // Brackets within quotes do not count. A quote also ends at the line's end, so the apostrophe
    // of "don't" hides no more than the rest of its line.
    char quote = 0;
    for (char c : b) {
        if (quote) {
            if (c == quote || c == '\n') quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') quote = c;
        if (c == '[' || c == '{') {
            if (++depth > json::max_depth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

#ifdef MARVOLAN_PACK_YAML
// Aliases share their node: the tree made of them is bounded by the input's size.
struct yaml_budget {
    // Counts down by one for each node copied, and further for long text.
    std::size_t left;
};

// False means the budget or the depth ran out. `out` is then partly filled, and the whole tree has
// to be dropped.
bool from_yaml(const YAML::Node& n, value& out, int depth, yaml_budget& budget) {
    if (budget.left == 0 || depth > json::max_depth) return false;
    --budget.left;
    // yaml-cpp counts lines and columns from 0, the messages from 1.
    out.line = n.Mark().line + 1;
    out.column = n.Mark().column + 1;
    if (n.IsScalar()) {
        const std::string& s = n.Scalar();
        // yaml-cpp gives plain scalars without a tag the tag "?". A quoted "true" or "12"
        // therefore skips this and stays text.
        if (n.Tag() == "?") {
            if (s == "true" || s == "True" || s == "false" || s == "False") {
                out.kind = value::boolean;
                out.b = s[0] == 't' || s[0] == 'T';
                return true;
            }
            // Leaves `out` with the kind it started with.
            if (s == "null" || s == "~") return true;
            char* end = nullptr;
            double d = std::strtod(s.c_str(), &end);
            // The whole scalar must be a finite number: "12a", "nan" and "1e999" stay text.
            if (!s.empty() && end && *end == 0 && std::isfinite(d) && !std::isspace(static_cast<unsigned char>(s[0]))) {
                out.kind = value::number;
                out.n = d;
                return true;
            }
        }
        out.kind = value::string;
        out.s = s;
        // Text costs one more per 16 bytes, so 320 bytes take 20. An alias to a long text pays
        // again each time it is copied. The min keeps the unsigned count from wrapping below zero.
        budget.left -= std::min(budget.left, s.size() / 16);
        return true;
    }
    if (n.IsSequence()) {
        out.kind = value::array;
        for (const YAML::Node& item : n) {
            out.items.emplace_back();
            if (!from_yaml(item, out.items.back(), depth + 1, budget)) return false;
        }
        return true;
    }
    if (n.IsMap()) {
        out.kind = value::object;
        for (const auto& kv : n) {
            json::member m;
            // A key that is itself a list or a mapping becomes an empty name, and its value is
            // still read.
            m.first = kv.first.IsScalar() ? kv.first.Scalar() : "";
            if (!from_yaml(kv.second, m.second, depth + 1, budget)) return false;
            out.members.push_back(std::move(m));
        }
    }
    return true;
}
#endif

void read_yaml(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
               std::string& shape) {
    // Must come before YAML::Load, as the depth check in from_yaml runs only once the parser has
    // finished.
    if (too_deep(bytes)) {
        problems.push_back({0, false, "not read: YAML nested deeper than " + std::to_string(json::max_depth) + " levels"});
        return;
    }
#ifdef MARVOLAN_PACK_YAML
    value root;
    try {
        YAML::Node doc = YAML::Load(std::string(bytes));
        // A file of 100 bytes may grow to 1224 units. The fixed part gives small files room to use
        // aliases.
        yaml_budget budget{bytes.size() * 2 + 1024};
        if (!from_yaml(doc, root, 0, budget)) {
            problems.push_back({0, false, "not read: the YAML's aliases or nesting make it larger than its file"});
            return;
        }
    } catch (const YAML::Exception& e) {
        problems.push_back({e.mark.line + 1, false, "not YAML: " + e.msg, e.mark.column + 1});
        return;
    }
    read_tree(root, "YAML", o, out, problems, shape);
#else
    (void)o;
    (void)out;
    (void)shape;
    problems.push_back({0, false, "YAML is read by the pack tool on a computer, not on this page: save the quiz as JSON"});
#endif
}

// Lines of keys and dashes, as a YAML list of mappings or a nested mapping
// has them: "- key: value", "key:", "  key: value"; a list item among them.
int looks_like_yaml(std::string_view b) {
    std::string_view t = first_text(b);
    if (starts_with(t, "---") || starts_with(t, "%YAML")) return 60;
    int lines = 0;
    // Either of these lifts the score: "a: 1" and "b: 2" alone give 10, while a dash item or a key
    // with nothing after its colon makes it 45.
    bool item = false, nested = false;
    for (std::string_view line : split_lines(b.substr(0, 4096))) {
        std::string_view l = trimmed(line);
        if (l.empty() || l[0] == '#') continue;
        if (++lines > 20) break;
        bool dash = starts_with(l, "- ") || l == "-";
        if (dash) {
            item = true;
            l = trimmed(l.substr(1));
            // A plain item such as "- red" needs no key, so it is accepted here before the test
            // for a colon.
            if (l.find(": ") == std::string_view::npos && (l.empty() || l.back() != ':')) continue;
        }
        std::size_t colon = l.find(": ");
        if (colon == std::string_view::npos && !l.empty() && l.back() == ':') {
            colon = l.size() - 1;
            nested = true;
        }
        // One line without a key is enough to rule YAML out, as is a key with a blank in it such
        // as "Question 1". Bytes above ASCII are allowed, so keys may be in other scripts.
        if (colon == std::string_view::npos || colon == 0) return 0;
        std::string_view key = l.substr(0, colon);
        if (!std::all_of(key.begin(), key.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || (c & 0x80);
            }))
            return 0;
    }
    // Mappings of one level are labelled text as much as YAML: a name's guess only.
    return lines >= 2 && (item || nested) ? 45 : lines >= 2 ? 10 : 0;
}

}  // namespace

// A const object at namespace scope is private to its file unless declared extern, and these
// entries have to be reachable from others. The fields are filled by position, so their order must
// follow format_info.
extern const format_info xml_records_format{"xml", "XML", {}, looks_like_xml, read_xml_records};
extern const format_info yaml_format{"yaml", "YAML", {".yaml", ".yml"}, looks_like_yaml, read_yaml};

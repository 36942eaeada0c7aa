// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/xml_tree.h"

#include <libxml/parser.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>

#include "pack/readers/limits.h"

namespace {

// Parses XML bytes into a libxml2 tree and gives lookups over it. read_xml settles the encoding,
// parses, turns a failure into one problem and bounds the text that entities unfold to before it
// hands the tree out. content and attribute expand entities as they take text, so they rely on
// that check having passed. The element lookups compare names without their namespace prefix and
// accept a null node. root_name works without a tree, scanning the bytes up to the first element.
void quiet(void*, const char*, ...) {}

// Only s is lowered, so the prefix must be given in lower case: "UTF-16LE" starts with "utf-16".
bool starts_nocase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The encoding the declaration names, or "".
std::string declared_encoding(std::string_view b) {
    if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    if (b.substr(0, 5) != "<?xml") return "";
    std::string_view decl = b.substr(0, b.find("?>"));
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return "";
    // The value ends at the same kind of quote that opened it, so encoding='UTF-16' and
    // encoding="UTF-16" both give UTF-16.
    at = decl.find_first_of("\"'", at);
    if (at == std::string_view::npos) return "";
    std::size_t end = decl.find(decl[at], at + 1);
    return end == std::string_view::npos ? "" : std::string(decl.substr(at + 1, end - at - 1));
}

// Bytes in 8-bit units whose declaration names a 16- or 32-bit encoding:
// the byte-order mark decided, and the text was made UTF-8 from it.
bool declared_wider_than_it_is(std::string_view b) {
    std::string e = declared_encoding(b);
    // A zero in the first two bytes shows text that really has wider units, which is left to
    // libxml2. The test for empty comes first because of the remainder, and 1 % size keeps a text
    // of one byte within bounds.
    return !b.empty() && b[0] != '\0' && b[1 % b.size()] != '\0' &&
           (starts_nocase(e, "utf-16") || starts_nocase(e, "utf-32") || starts_nocase(e, "ucs"));
}

// The text nodes come to with their entities expanded (saturating), each
// entity counted once.
struct unfolded {
    std::size_t total = 0;
    // Each entity is walked once and its size reused. Ten entities that each name the one before
    // ten times come to 10^10 copies, but take only ten short walks.
    std::map<const xmlEntity*, std::size_t> sizes;

    // Stops at SIZE_MAX, since a sum that wrapped round could look small and pass the limit.
    static std::size_t sum(std::size_t a, std::size_t b) { return b > SIZE_MAX - a ? SIZE_MAX : a + b; }

    std::size_t entity_size(const xmlEntity* e, int depth) {
        if (auto known = sizes.find(e); known != sizes.end()) return known->second;
        sizes[e] = 0;  // a loop adds nothing
        // The length of the entity's own text is used when it has no parsed children or the
        // nesting is too deep to follow.
        std::size_t size = static_cast<std::size_t>(e->length > 0 ? e->length : 0);
        if (e->children && depth < 40) size = count(e->children, depth + 1);
        return sizes[e] = size;
    }
    // Sums n and the siblings after it. depth grows only on entering an entity, so it measures
    // entities within entities and not the nesting of elements.
    std::size_t count(const xmlNode* n, int depth) {
        std::size_t here = 0;
        for (; n; n = n->next) {
            switch (n->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                if (n->content) here = sum(here, std::strlen(reinterpret_cast<const char*>(n->content)));
                break;
            case XML_ELEMENT_NODE:
                // Attribute values can hold entities too, and attribute expands them.
                for (const xmlAttr* a = n->properties; a; a = a->next) here = sum(here, count(a->children, depth));
                here = sum(here, count(n->children, depth));
                break;
            case XML_ENTITY_REF_NODE:
                // The child of a reference node is the entity's declaration, not a copy of its
                // text. A reference to an undeclared entity has none and adds nothing.
                if (n->children && n->children->type == XML_ENTITY_DECL)
                    here = sum(here, entity_size(reinterpret_cast<const xmlEntity*>(n->children), depth));
                break;
            default: break;
            }
        }
        return here;
    }
};

// libxml2's words for a limit of its own, in ours.
std::string reader_words(std::string why) {
    // Messages that don't mention the huge option are no limit of libxml2's and pass through
    // unchanged.
    if (why.find("XML_PARSE_HUGE") == std::string::npos && why.find("huge") == std::string::npos) return why;
    if (why.find("depth") != std::string::npos) return "elements nested deeper than the 256 levels a file may have";
    return "a name, text or attribute longer than the 10 MB one may be";
}

}  // namespace

// Returns either a document with a root element or null with one problem added, so callers need to
// test only the pointer.
xml_document read_xml(std::string_view bytes, std::vector<problem>& problems) {
    xmlSetGenericErrorFunc(nullptr, quiet);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        problems.push_back({0, false, "not read: out of memory"});
        return nullptr;
    }
    // No network, no entities from elsewhere, nothing printed; a declared
    // UTF-16 the byte-order mark has already turned to UTF-8 is read as such.
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // A null encoding leaves libxml2 to find it from the byte-order mark or the declaration.
    const char* encoding = nullptr;
    if (declared_wider_than_it_is(bytes)) {
        options |= XML_PARSE_IGNORE_ENC;
        encoding = "UTF-8";
    }
    // The options don't ask for entities to be replaced, so references stay in the tree as nodes
    // of their own. unfolded needs them there to count.
    xml_document doc(xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, encoding, options));
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        // The error belongs to the parser context, so its text is copied before the context is
        // freed at the end.
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        std::string why = e && e->message ? e->message : "no element";
        while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
        // For parser errors int2 holds the column.
        problems.push_back({e ? e->line : 0, false, "not well-formed XML: " + reader_words(why), e ? e->int2 : 0});
        doc.reset();
    } else if (doc->intSubset) {
        // Entities are expanded as a node's text is taken: what they come to is bounded first.
        unfolded text;
        // Entities of the document's own need a doctype, so only documents with one are counted. A
        // file of 1 KB whose entities come to 10 MB is refused here.
        std::size_t total = text.count(xmlDocGetRootElement(doc.get()), 0), most = largest_unfolding(bytes.size());
        if (total > most) {
            problems.push_back({0, false, too_large("its text, entities expanded,", total, most,
                                                    "it may (twice the file's size and 1 MB)")});
            doc.reset();
        }
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

std::vector<xmlNode*> children(const xmlNode* n, const char* name) {
    std::vector<xmlNode*> out;
    // A null node gives an empty list, so calls can be nested: children(child(root, "sheetData"),
    // "row") is just empty when there is no sheetData.
    if (!n) return out;
    for (xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0)
            out.push_back(c);
    return out;
}

xmlNode* child(const xmlNode* n, const char* name) {
    if (!n) return nullptr;
    for (xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0) return c;
    return nullptr;
}

// Adds matches in document order, an outer one before those inside it. n itself is not tested, and
// out keeps what it already held.
void descendants(xmlNode* n, const char* name, std::vector<xmlNode*>& out) {
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0) out.push_back(c);
        descendants(c, name, out);
    }
}

std::string attribute(const xmlNode* n, const char* name) {
    if (!n) return "";
    // libxml2 returns a copy that the caller must free. The lookup ignores namespaces, so "id"
    // also finds "r:id".
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    // A missing attribute and an empty one look the same to the caller.
    if (!v) return "";
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

std::string content(const xmlNode* n) {
    if (!n) return "";
    // Joins the text of everything below the node, with entities expanded. This too is a copy to
    // free.
    xmlChar* v = xmlNodeGetContent(n);
    if (!v) return "";
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

// 0 stands for no line, as in problems about a whole file.
int line_of(const xmlNode* n) { return n ? static_cast<int>(xmlGetLineNo(n)) : 0; }

std::string root_name(std::string_view b) {
    if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    std::size_t at = 0;
    // Past the declaration, comments and a doctype.
    while (at < b.size()) {
        while (at < b.size() && std::isspace(static_cast<unsigned char>(b[at]))) ++at;
        // Comments are tested before "<!", which they also begin with. Taken for a doctype, the
        // apostrophe in "<!-- don't -->" would open a quote and hide the end.
        if (b.compare(at, 4, "<!--") == 0) {
            std::size_t end = b.find("-->", at);
            if (end == std::string_view::npos) return "";
            at = end + 3;
        } else if (b.compare(at, 2, "<?") == 0) {
            std::size_t end = b.find("?>", at);
            if (end == std::string_view::npos) return "";
            at = end + 2;
        } else if (b.compare(at, 2, "<!") == 0) {
            // A doctype, its internal subset in brackets and quotes and all.
            char quote = 0;
            int depth = 0;
            // In <!DOCTYPE a [<!ENTITY b ">">]> the first '>' is within quotes and the second
            // within brackets, so only the last one ends the doctype.
            for (at += 2; at < b.size(); ++at) {
                char c = b[at];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    break;
                }
            }
            // A doctype that never ends, perhaps because the bytes were cut off, gives no name.
            if (at >= b.size()) return "";
            ++at;
        } else {
            break;
        }
    }
    // Text before the first element also gives "", as does input that ends before it.
    if (at >= b.size() || b[at] != '<') return "";
    std::size_t end = ++at;
    while (end < b.size() && (std::isalnum(static_cast<unsigned char>(b[end])) || b[end] == '_' || b[end] == ':' ||
                              b[end] == '-'))
        ++end;
    // The prefix stays on: "<qti:item id='1'>" gives "qti:item", ended by the space.
    return std::string(b.substr(at, end - at));
}

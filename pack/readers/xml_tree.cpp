// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/xml_tree.h"

#include <libxml/parser.h>

#include <cctype>
#include <cstring>

namespace {

void quiet(void*, const char*, ...) {}

}  // namespace

xml_document read_xml(std::string_view bytes, std::vector<problem>& problems) {
    xmlSetGenericErrorFunc(nullptr, quiet);
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        problems.push_back({0, false, "not read: out of memory"});
        return nullptr;
    }
    // No network, no entities from elsewhere, nothing printed.
    xml_document doc(xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || !xmlDocGetRootElement(doc.get())) {
        const xmlError* e = xmlCtxtGetLastError(ctxt);
        std::string why = e && e->message ? e->message : "no element";
        while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) why.pop_back();
        problems.push_back({e ? e->line : 0, false, "not well-formed XML: " + why, e ? e->int2 : 0});
        doc.reset();
    }
    xmlFreeParserCtxt(ctxt);
    return doc;
}

std::vector<xmlNode*> children(const xmlNode* n, const char* name) {
    std::vector<xmlNode*> out;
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

void descendants(xmlNode* n, const char* name, std::vector<xmlNode*>& out) {
    for (xmlNode* c = n ? n->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0) out.push_back(c);
        descendants(c, name, out);
    }
}

std::string attribute(const xmlNode* n, const char* name) {
    if (!n) return "";
    xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
    if (!v) return "";
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

std::string content(const xmlNode* n) {
    if (!n) return "";
    xmlChar* v = xmlNodeGetContent(n);
    if (!v) return "";
    std::string out(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return out;
}

int line_of(const xmlNode* n) { return n ? static_cast<int>(xmlGetLineNo(n)) : 0; }

std::string root_name(std::string_view b) {
    if (b.substr(0, 3) == "\xEF\xBB\xBF") b.remove_prefix(3);
    std::size_t at = 0;
    // Past the declaration, comments and a doctype.
    while (at < b.size()) {
        while (at < b.size() && std::isspace(static_cast<unsigned char>(b[at]))) ++at;
        if (b.compare(at, 4, "<!--") == 0) {
            std::size_t end = b.find("-->", at);
            if (end == std::string_view::npos) return "";
            at = end + 3;
        } else if (b.compare(at, 2, "<?") == 0 || b.compare(at, 2, "<!") == 0) {
            std::size_t end = b.find('>', at);
            if (end == std::string_view::npos) return "";
            at = end + 1;
        } else {
            break;
        }
    }
    if (at >= b.size() || b[at] != '<') return "";
    std::size_t end = ++at;
    while (end < b.size() && (std::isalnum(static_cast<unsigned char>(b[end])) || b[end] == '_' || b[end] == ':' ||
                              b[end] == '-'))
        ++end;
    return std::string(b.substr(at, end - at));
}

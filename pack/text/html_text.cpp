// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/text/html_text.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Turns HTML into plain text through libxml2's parser. Input without '<' or '&' comes back as it
// is; anything else is first scanned by find_unknown in its raw form, since the parser takes the
// references apart, and then parsed and walked by gather. The caller's `unknown` list is added to
// and not cleared, so one list can serve many texts.
bool breaks_words(const char* tag) {
    static const char* const blocks[] = {"br", "p",  "div", "li", "ul", "ol", "tr", "td", "th", "table",
                                         "h1", "h2", "h3",  "h4", "h5", "h6", "hr", "blockquote", "pre"};
    return std::any_of(std::begin(blocks), std::end(blocks), [&](const char* b) { return std::strcmp(b, tag) == 0; });
}

void gather(xmlNode* node, std::string& out) {
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content) out += reinterpret_cast<const char*>(n->content);
        } else if (n->type == XML_ELEMENT_NODE) {
            const char* tag = reinterpret_cast<const char*>(n->name);
            // Skips this element with all below it; the loop still goes on to its siblings.
            if (std::strcmp(tag, "script") == 0 || std::strcmp(tag, "style") == 0) continue;
            bool space = breaks_words(tag);
            // A space on both sides parts the words whichever side has text: "a<br>b" gives "a  b"
            // and "<p>a</p>" gives " a ". Runs of spaces are left in the result.
            if (space) out += ' ';
            gather(n->children, out);
            if (space) out += ' ';
        }
    }
}

void find_unknown(std::string_view s, std::vector<std::string>& unknown) {
    for (std::size_t at = s.find('&'); at != std::string_view::npos; at = s.find('&', at + 1)) {
        std::size_t end = at + 1;
        while (end < s.size() && std::isalnum(static_cast<unsigned char>(s[end]))) ++end;
        // Only a name closed by ';' counts, so "R&D" is passed over. "&#233;" is too: the name
        // scan stops at once on '#'.
        if (end == at + 1 || end >= s.size() || s[end] != ';') continue;
        std::string name(s.substr(at + 1, end - at - 1));
        if (htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()))) continue;
        std::string ref = "&" + name + ";";
        if (std::find(unknown.begin(), unknown.end(), ref) == unknown.end()) unknown.push_back(ref);
    }
}

bool trimmed_empty(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

}  // namespace

std::string html_text(std::string_view html, std::vector<std::string>& unknown) {
    // Plain text needs no parser, and most texts are plain.
    if (html.find_first_of("<&") == std::string_view::npos) return std::string(html);
    find_unknown(html, unknown);
    std::string doc = "<html><body>";
    doc.append(html);
    doc += "</body></html>";
    htmlDocPtr d = htmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    std::string out;
    if (d) {
        gather(xmlDocGetRootElement(d), out);
        // gather has copied the text into `out`, so the tree can go.
        xmlFreeDoc(d);
    }
    // Nothing but tags is a tag named as text (a quiz about HTML: "<ol>"),
    // an escaped one read twice.
    if (trimmed_empty(out) && !trimmed_empty(html)) return std::string(html);
    return out;
}

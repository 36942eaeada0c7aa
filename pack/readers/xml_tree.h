// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// An XML file read with libxml2 for the readers of XML formats: no network,
// no external entities, and what it says about a malformed file as a problem.
#pragma once
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pack/model.h"

struct xml_free {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using xml_document = std::unique_ptr<xmlDoc, xml_free>;

// The document, or null with an error at its line in `problems`.
xml_document read_xml(std::string_view bytes, std::vector<problem>& problems);

// The element's children called `name` (any namespace), in order.
std::vector<xmlNode*> children(const xmlNode* n, const char* name);
// The first of them, or null.
xmlNode* child(const xmlNode* n, const char* name);
// Every element below `n` called `name`, in document order.
void descendants(xmlNode* n, const char* name, std::vector<xmlNode*>& out);

std::string attribute(const xmlNode* n, const char* name);
// Its text and CDATA, elements and all, as one string.
std::string content(const xmlNode* n);
int line_of(const xmlNode* n);

// The root element's name, or "" when the bytes hold no XML element at first.
std::string root_name(std::string_view bytes);

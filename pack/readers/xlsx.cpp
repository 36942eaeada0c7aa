// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Excel workbooks (.xlsx), as quiz services give out their templates: a ZIP
// archive (read with minizip from memory) of XML parts (read with libxml2).
// The first sheet, or the one --sheet names, is read as rows of a sheet.
#include <minizip/unzip.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "pack/readers/formats.h"
#include "pack/readers/sheet.h"
#include "pack/readers/xml_tree.h"

namespace {

// minizip reads the archive from the bytes in memory.
struct memory_file {
    std::string_view bytes;
    std::size_t at = 0;
};

voidpf ZCALLBACK open_memory(voidpf opaque, const char*, int) { return opaque; }

uLong ZCALLBACK read_memory(voidpf, voidpf stream, void* buf, uLong size) {
    auto* m = static_cast<memory_file*>(stream);
    std::size_t n = std::min<std::size_t>(size, m->bytes.size() - m->at);
    std::memcpy(buf, m->bytes.data() + m->at, n);
    m->at += n;
    return static_cast<uLong>(n);
}

uLong ZCALLBACK write_memory(voidpf, voidpf, const void*, uLong) { return 0; }

long ZCALLBACK tell_memory(voidpf, voidpf stream) { return static_cast<long>(static_cast<memory_file*>(stream)->at); }

long ZCALLBACK seek_memory(voidpf, voidpf stream, uLong offset, int origin) {
    auto* m = static_cast<memory_file*>(stream);
    std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0 : origin == ZLIB_FILEFUNC_SEEK_CUR ? m->at : m->bytes.size();
    if (base + offset > m->bytes.size()) return -1;
    m->at = base + offset;
    return 0;
}

int ZCALLBACK close_memory(voidpf, voidpf) { return 0; }
int ZCALLBACK error_memory(voidpf, voidpf) { return 0; }

class archive {
public:
    explicit archive(std::string_view bytes) : file{bytes} {
        zlib_filefunc_def f{};
        f.zopen_file = open_memory;
        f.zread_file = read_memory;
        f.zwrite_file = write_memory;
        f.ztell_file = tell_memory;
        f.zseek_file = seek_memory;
        f.zclose_file = close_memory;
        f.zerror_file = error_memory;
        f.opaque = &file;
        zip = unzOpen2("workbook", &f);
    }
    ~archive() {
        if (zip) unzClose(zip);
    }
    archive(const archive&) = delete;
    archive& operator=(const archive&) = delete;

    bool open() const { return zip != nullptr; }

    // A member's bytes; false when it is missing, damaged or larger than a pack may be.
    bool read(const std::string& name, std::string& out) {
        out.clear();
        if (unzLocateFile(zip, name.c_str(), 0) != UNZ_OK || unzOpenCurrentFile(zip) != UNZ_OK) return false;
        char buf[65536];
        int n;
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0) {
            out.append(buf, static_cast<std::size_t>(n));
            if (out.size() > largest_file) break;
        }
        bool ok = unzCloseCurrentFile(zip) == UNZ_OK && n == 0;
        return ok && out.size() <= largest_file;
    }

private:
    memory_file file;
    unzFile zip = nullptr;
};

// "C12": column 2 (from 0) and row 12.
bool cell_place(const std::string& ref, std::size_t& column, int& row) {
    std::size_t at = 0, c = 0;
    while (at < ref.size() && std::isalpha(static_cast<unsigned char>(ref[at])) && at < 3)
        c = c * 26 + static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(ref[at++])) - 'A' + 1);
    if (c == 0 || at == ref.size()) return false;
    column = c - 1;
    row = std::atoi(ref.c_str() + at);
    return row > 0;
}

// The text of a shared string or an inline one: its runs, phonetic guides aside.
void run_text(const xmlNode* n, std::string& out) {
    for (const xmlNode* c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (std::strcmp(reinterpret_cast<const char*>(c->name), "t") == 0)
            out += content(c);
        else if (std::strcmp(reinterpret_cast<const char*>(c->name), "r") == 0)
            run_text(c, out);
    }
}

// A number as a sheet shows it: 2, not 2.0.
std::string number_text(const std::string& v) {
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    if (end == v.c_str() || *end) return v;
    char s[32];
    if (std::floor(d) == d && std::fabs(d) < 1e15)
        std::snprintf(s, sizeof s, "%.0f", d);
    else
        std::snprintf(s, sizeof s, "%.15g", d);
    return s;
}

std::string part_path(std::string target) {
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

// A cell's text as the sheet shows it.
std::string cell_value(xmlNode* c, const std::vector<std::string>& shared) {
    std::string type = attribute(c, "t"), value;
    if (type == "s") {
        std::size_t i = static_cast<std::size_t>(std::atol(content(child(c, "v")).c_str()));
        if (i < shared.size()) value = shared[i];
    } else if (type == "inlineStr") {
        if (xmlNode* is = child(c, "is")) run_text(is, value);
    } else if (type == "b") {
        value = content(child(c, "v")) == "1" ? "TRUE" : "FALSE";
    } else if (type == "str" || type == "e") {
        value = content(child(c, "v"));
    } else {
        value = number_text(content(child(c, "v")));
    }
    return value;
}

// A row's cells at their columns, those it leaves out empty.
std::vector<csv_field> row_fields(xmlNode* row, int r, const std::vector<std::string>& shared) {
    std::vector<csv_field> record;
    std::size_t next_column = 0;
    for (xmlNode* c : children(row, "c")) {
        std::size_t column = next_column;
        int at_row = r;
        cell_place(attribute(c, "r"), column, at_row);
        if (column > 16384) continue;
        next_column = column + 1;
        std::string value = cell_value(c, shared);
        while (record.size() < column) record.push_back({"", r, static_cast<int>(record.size()) + 1});
        record.push_back({value, r, static_cast<int>(column) + 1});
    }
    return record;
}

struct sheet_choice {
    std::string name, id;
    std::string names;  // of every sheet, quoted
    std::size_t count = 0;
};

// The parts of a workbook a sheet is read from. A part that cannot be read
// is told as damaged; what libxml2 says of it is not.
struct workbook {
    archive& zip;
    std::vector<problem>& problems;
    std::vector<problem> xml_problems = {};

    bool damaged(const std::string& part) {
        problems.push_back({0, false, "looks like an Excel workbook, read as a spreadsheet template: its part " + part +
                                          " is missing or damaged"});
        return false;
    }

    // The sheet `wanted` names, or the first when it is empty.
    bool choose_sheet(const std::string& wanted, sheet_choice& out) {
        std::string text;
        if (!zip.read("xl/workbook.xml", text)) return damaged("xl/workbook.xml");
        xml_document doc = read_xml(text, xml_problems);
        if (!doc) return damaged("xl/workbook.xml");
        std::vector<xmlNode*> sheets;
        descendants(xmlDocGetRootElement(doc.get()), "sheet", sheets);
        if (sheets.empty()) return damaged("xl/workbook.xml (no sheets)");
        xmlNode* sheet = wanted.empty() ? sheets.front() : nullptr;
        for (xmlNode* s : sheets) {
            out.names += (out.names.empty() ? "'" : ", '") + attribute(s, "name") + "'";
            if (!sheet && attribute(s, "name") == wanted) sheet = s;
        }
        if (!sheet) {
            problems.push_back({0, false, "no sheet '" + wanted + "' in the workbook: its sheets are " + out.names});
            return false;
        }
        out.name = attribute(sheet, "name");
        out.id = attribute(sheet, "id");
        out.count = sheets.size();
        return true;
    }

    // The sheet's part, through the workbook's relationships.
    std::string sheet_part(const std::string& id) {
        std::string target = "worksheets/sheet1.xml", text;
        if (zip.read("xl/_rels/workbook.xml.rels", text)) {
            xml_document rels = read_xml(text, xml_problems);
            std::vector<xmlNode*> list;
            if (rels) descendants(xmlDocGetRootElement(rels.get()), "Relationship", list);
            for (xmlNode* r : list)
                if (attribute(r, "Id") == id) target = attribute(r, "Target");
        }
        return part_path(target);
    }

    std::vector<std::string> shared_strings() {
        std::vector<std::string> shared;
        std::string text;
        if (zip.read("xl/sharedStrings.xml", text)) {
            xml_document strings = read_xml(text, xml_problems);
            if (strings)
                for (xmlNode* si : children(xmlDocGetRootElement(strings.get()), "si")) {
                    shared.emplace_back();
                    run_text(si, shared.back());
                }
        }
        return shared;
    }

    // The rows of the sheet in `part`, each as wide as the widest.
    bool read_rows(const std::string& part, const std::vector<std::string>& shared,
                   std::vector<std::vector<csv_field>>& rows) {
        std::string text;
        if (!zip.read(part, text)) return damaged(part);
        xml_document doc = read_xml(text, xml_problems);
        if (!doc) return damaged(part);
        int next_row = 1;
        for (xmlNode* row : children(child(xmlDocGetRootElement(doc.get()), "sheetData"), "row")) {
            int r = std::atoi(attribute(row, "r").c_str());
            if (r <= 0) r = next_row;
            next_row = r + 1;
            rows.push_back(row_fields(row, r, shared));
        }
        // A workbook leaves out the empty cells at a row's end; the header row says how many there are.
        std::size_t width = 0;
        for (const auto& row : rows) width = std::max(width, row.size());
        for (auto& row : rows)
            while (row.size() < width)
                row.push_back({"", row.empty() ? 0 : row.front().line, static_cast<int>(row.size()) + 1});
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& row) { return row.empty(); }), rows.end());
        return true;
    }
};

void read_xlsx(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
               std::string& shape) {
    archive zip(bytes);
    if (!zip.open()) {
        problems.push_back({0, false, "looks like an Excel workbook, read as a spreadsheet template: not a ZIP archive "
                                      "that can be read"});
        return;
    }
    workbook book{zip, problems};
    sheet_choice sheet;
    if (!book.choose_sheet(o.sheet, sheet)) return;
    std::string part = book.sheet_part(sheet.id);
    std::vector<std::string> shared = book.shared_strings();
    std::vector<std::vector<csv_field>> rows;
    if (!book.read_rows(part, shared, rows)) return;
    std::vector<problem> found;
    out = import_rows(rows, o.name, found);
    for (stage& s : out.stages)
        for (block& b : s.blocks) b.record = "row " + std::to_string(b.lines.front().number);
    bool none = out.stages.empty();
    for (problem& p : found) {
        if (none && !p.warning) p.text = "looks like an Excel workbook, read as a spreadsheet template: " + p.text;
        problems.push_back(std::move(p));
    }
    shape = "the sheet '" + sheet.name + "' (lines are its rows)";
    if (sheet.count > 1) shape += " of " + sheet.names + " (--sheet NAME reads another)";
}

int looks_like_xlsx(std::string_view b) {
    return b.substr(0, 4) == "PK\x03\x04" && b.find("xl/workbook.xml") != std::string_view::npos ? 100 : 0;
}

}  // namespace

extern const format_info xlsx_format{"xlsx", "Excel workbook", {".xlsx", ".xlsm"}, looks_like_xlsx, read_xlsx};

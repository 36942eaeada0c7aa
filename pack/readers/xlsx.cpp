// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Excel workbooks (.xlsx), as quiz services give out their templates: a ZIP
// archive (read with minizip from memory) of XML parts (read with libxml2).
// The first sheet, or the one --sheet names, is read as rows of a sheet.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <map>

#include "pack/readers/formats.h"
#include "pack/readers/sheet.h"
#include "pack/readers/xml_tree.h"
#include "pack/readers/zip_archive.h"

namespace {

// "C12": column 2 (from 0) and row 12.
bool cell_place(const std::string& ref, std::size_t& column, std::uint32_t& row) {
    std::size_t at = 0, c = 0;
    // Letters are digits in base 26 with A as 1: "AB7" gives 1 * 26 + 2 = 28, which is column 27
    // from 0. Stopping after three letters keeps c at 18278 or less.
    while (at < ref.size() && std::isalpha(static_cast<unsigned char>(ref[at])) && at < 3)
        c = c * 26 + static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(ref[at++])) - 'A' + 1);
    if (c == 0 || c > most_sheet_columns || at == ref.size()) return false;
    auto r = bounded_number(std::string_view(ref).substr(at), most_sheet_rows);
    if (!r || *r == 0) return false;
    // Both results are written only once the whole reference has passed, so a caller's defaults
    // survive a missing or bad one. read_cells depends on this.
    column = c - 1;
    row = static_cast<std::uint32_t>(*r);
    return true;
}

// The text of a shared string or an inline one: its runs, phonetic guides aside.
void run_text(const xmlNode* n, std::string& out) {
    // A string in two runs, "<r><t>ab</t></r><r><t>cd</t></r>", comes out as "abcd". Elements
    // other than "t" and "r" add nothing.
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
    // Text that is not a number from end to end is returned unchanged, and so is an empty value.
    if (end == v.c_str() || *end) return v;
    char s[32];
    // Whole numbers below 1e15 are printed without a point or exponent. Others get 15 significant
    // digits, which hides binary rounding: 0.30000000000000004 becomes 0.3.
    if (std::floor(d) == d && std::fabs(d) < 1e15)
        std::snprintf(s, sizeof s, "%.0f", d);
    else
        std::snprintf(s, sizeof s, "%.15g", d);
    return s;
}

std::string part_path(std::string target) {
    // A target with a leading slash counts from the archive's root, others from "xl/":
    // "/xl/worksheets/sheet2.xml" and "worksheets/sheet2.xml" lead to the same part.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    return "xl/" + target;
}

// A cell's text as the sheet shows it.
std::string cell_value(xmlNode* c, const std::vector<std::string>& shared) {
    std::string type = attribute(c, "t"), value;
    // The cell holds an index into the shared strings. One that is no number or past the end
    // leaves the value empty, and read_cells then drops the cell.
    if (type == "s") {
        auto i = bounded_number(content(child(c, "v")), SIZE_MAX);
        if (i && *i < shared.size()) value = shared[static_cast<std::size_t>(*i)];
    } else if (type == "inlineStr") {
        if (xmlNode* is = child(c, "is")) run_text(is, value);
    } else if (type == "b") {
        value = content(child(c, "v")) == "1" ? "TRUE" : "FALSE";
    } else if (type == "str" || type == "e") {
        // Taken as it stands, without number_text: a formula's text result "2.0" stays "2.0".
        value = content(child(c, "v"));
    } else {
        // A cell without a type, or with one not named above, is read as a number. Without a "v"
        // element it comes out empty.
        value = number_text(content(child(c, "v")));
    }
    return value;
}

// A cell's value and its column (from 0); a row holds those with text, in order.
struct cell {
    std::size_t column;
    std::string text;
};
struct sparse_row {
    // The row's number in the sheet, from 1. It later serves as the line number in fields and
    // messages.
    std::uint32_t number;
    std::vector<cell> cells;
};

struct sheet_choice {
    // The id is the key by which sheet_part finds the sheet's part in the workbook's
    // relationships.
    std::string name, id;
    std::string names;  // of every sheet, quoted
    std::size_t count = 0;
};

const std::string kind = "looks like an Excel workbook, read as a spreadsheet template: ";

// The parts of a workbook a sheet is read from. A part that cannot be read
// is told as damaged, or as too large; what libxml2 says of it is not.
struct workbook {
    // References to the caller's objects, which must outlive this one. Problems for the user go to
    // problems, while xml_problems only gathers what read_xml says, for damaged to look at.
    archive& zip;
    std::vector<problem>& problems;
    std::vector<problem> xml_problems = {};

    // Tells the problem and returns false, so that a caller can fail with "return damaged(...)".
    // Only the latest XML problem is looked at, so call it right after the read that failed.
    bool damaged(const std::string& part) {
        std::string why = "its part " + part + " is missing or damaged";
        if (!xml_problems.empty() && xml_problems.back().text.compare(0, 9, "too large") == 0)
            why = "its part " + part + " is " + xml_problems.back().text;
        problems.push_back({0, false, kind + why});
        return false;
    }

    // A part read whole, or told: missing (when `needed`), damaged, too large.
    archive::result part(const std::string& name, std::string& text, bool needed) {
        // The result goes back to the caller as well, because a missing part that isn't needed is
        // no error and leaves no message here.
        archive::result r = zip.read(name, text);
        if (r == archive::too_large_part)
            problems.push_back({0, false, kind + "its part " + name + " is " +
                                              too_large("unpacked, the workbook", zip.unpacked + zip.claimed,
                                                        largest_file, "a file may be")});
        else if (r == archive::missing && needed)
            damaged(name);
        return r;
    }

    // The sheet `wanted` names, or the first when it is empty.
    bool choose_sheet(const std::string& wanted, sheet_choice& out) {
        std::string text;
        if (part("xl/workbook.xml", text, true) != archive::read_whole) return false;
        xml_document doc = read_xml(text, xml_problems);
        if (!doc) return damaged("xl/workbook.xml");
        std::vector<xmlNode*> sheets;
        descendants(xmlDocGetRootElement(doc.get()), "sheet", sheets);
        if (sheets.empty()) return damaged("xl/workbook.xml (no sheets)");
        // With no name wanted the first sheet is set before the loop, which then only gathers the
        // names. With a name, the first sheet that bears it wins.
        xmlNode* sheet = wanted.empty() ? sheets.front() : nullptr;
        for (xmlNode* s : sheets) {
            // Builds a list like "'Easy', 'Hard'". The loop runs to the end even after a match,
            // since both the error below and the shape in read_xlsx show all the names.
            out.names += (out.names.empty() ? "'" : ", '") + attribute(s, "name") + "'";
            if (!sheet && attribute(s, "name") == wanted) sheet = s;
        }
        if (!sheet) {
            problems.push_back({0, false, "no sheet '" + wanted + "' in the workbook: its sheets are " + out.names});
            return false;
        }
        out.name = attribute(sheet, "name");
        // The attribute is written with a namespace prefix, as in "r:id". The lookup goes by the
        // name without it, and "sheetId" is a different name.
        out.id = attribute(sheet, "id");
        out.count = sheets.size();
        return true;
    }

    // The sheet's part, through the workbook's relationships; "" when they are too large.
    std::string sheet_part(const std::string& id) {
        // The usual place of the first sheet stands in when the relationships are missing, don't
        // parse or don't list the id.
        std::string target = "worksheets/sheet1.xml", text;
        archive::result r = part("xl/_rels/workbook.xml.rels", text, false);
        // part has already told this problem, so the caller only needs to stop.
        if (r == archive::too_large_part) return "";
        if (r == archive::read_whole) {
            xml_document rels = read_xml(text, xml_problems);
            std::vector<xmlNode*> list;
            if (rels) descendants(xmlDocGetRootElement(rels.get()), "Relationship", list);
            for (xmlNode* rel : list)
                if (attribute(rel, "Id") == id) target = attribute(rel, "Target");
        }
        return part_path(target);
    }

    bool shared_strings(std::vector<std::string>& shared) {
        std::string text;
        // The table is optional: a workbook with only numbers and inline strings may have none,
        // and shared then stays empty.
        archive::result r = part("xl/sharedStrings.xml", text, false);
        if (r == archive::too_large_part) return false;
        if (r == archive::read_whole) {
            xml_document strings = read_xml(text, xml_problems);
            if (!strings && !xml_problems.empty() && xml_problems.back().text.compare(0, 9, "too large") == 0)
                return damaged("xl/sharedStrings.xml");
            if (strings)
                for (xmlNode* si : children(xmlDocGetRootElement(strings.get()), "si")) {
                    // Every "si" gets an entry, even one without text, because cells refer to
                    // these strings by position. Leaving one out would shift all the later ones.
                    shared.emplace_back();
                    run_text(si, shared.back());
                }
        }
        return true;
    }

    // The cells with text of the sheet in `name`, rows without any left out;
    // a shared string repeated counts each time.
    bool read_cells(const std::string& name, const std::vector<std::string>& shared, std::vector<sparse_row>& rows,
                    std::size_t& sheet_bytes) {
        std::string text;
        if (part(name, text, true) != archive::read_whole) return false;
        // Kept for fill_out, which allows cells in proportion to the size of the sheet's XML.
        sheet_bytes = text.size();
        xml_document doc = read_xml(text, xml_problems);
        if (!doc) return damaged(name);
        text = {};
        std::size_t values = 0;
        // The limit grows with the bytes unpacked so far. It is needed because one long shared
        // string can be named by very many short cells.
        const std::size_t most_values = largest_unfolding(zip.unpacked);
        std::uint32_t next_row = 1;
        for (xmlNode* row : children(child(xmlDocGetRootElement(doc.get()), "sheetData"), "row")) {
            std::uint32_t number = next_row;
            // The row's own number is optional. Without a usable one, or with 0, the row follows
            // the one before it: a row marked 5 and then an unmarked one are rows 5 and 6.
            if (auto given = bounded_number(attribute(row, "r"), most_sheet_rows); given && *given > 0)
                number = static_cast<std::uint32_t>(*given);
            // Held at the last row allowed, so that unnumbered rows can't count past the limit.
            next_row = number < most_sheet_rows ? number + 1 : number;
            sparse_row record{number, {}};
            std::size_t next_column = 0;
            for (xmlNode* c : children(row, "c")) {
                // A cell without a usable reference goes just after the cell before it: after "C4"
                // (column 2) it lands in column 3.
                std::size_t column = next_column;
                // Only there to receive the row from cell_place. The number of the row element
                // decides, whatever row the cell's reference names.
                std::uint32_t at_row = number;
                cell_place(attribute(c, "r"), column, at_row);
                // Reached only by cells placed by counting, since cell_place refuses columns past
                // the limit itself.
                if (column >= most_sheet_columns) continue;
                next_column = column + 1;
                std::string value = cell_value(c, shared);
                // Skipped only after next_column has moved on, so an empty cell still takes up its
                // column.
                if (value.empty()) continue;
                values += value.size();
                if (values > most_values) {
                    problems.push_back({0, false, kind + too_large("its cells' text", 0, most_values,
                                                                   "it may (twice its parts' size and 1 MB)")});
                    return false;
                }
                record.cells.push_back({column, std::move(value)});
            }
            // fill_out calls cells.back() on these rows, so none may be empty.
            if (!record.cells.empty()) rows.push_back(std::move(record));
        }
        return true;
    }

    // The rows filled out to the header's last column (the widest of the rows
    // a header may be); a row reaching beyond it keeps its further cells
    // without the gaps between them.
    bool fill_out(std::vector<sparse_row>& sparse, std::size_t sheet_bytes, std::vector<std::vector<csv_field>>& rows) {
        std::size_t width = 0;
        // Only the rows that may hold the header set the width. A stray cell far to the right in a
        // later row then doesn't widen the whole sheet.
        for (std::size_t i = 0; i < sparse.size() && i <= header_search_rows; ++i)
            width = std::max(width, sparse[i].cells.back().column + 1);
        std::size_t cells = 0;
        // Checked before any row is built, because a small file can ask for a lot: a header cell
        // in column 999 above 999 rows of one cell each comes to 1000000 cells.
        for (const sparse_row& row : sparse) cells += std::max(width, row.cells.size());
        if (cells > largest_sheet(sheet_bytes)) {
            problems.push_back({0, false, kind + "too large: its " + std::to_string(sparse.size()) +
                                              " rows filled out to its header's " + std::to_string(width) +
                                              " columns would be " + std::to_string(cells) + " cells, more than the " +
                                              std::to_string(largest_sheet(sheet_bytes)) +
                                              " a sheet of its size may have (one for every 4 bytes of it, and " +
                                              std::to_string(cell_allowance) + ")"});
            return false;
        }
        rows.reserve(sparse.size());
        for (sparse_row& row : sparse) {
            const int line = static_cast<int>(row.number);
            std::vector<csv_field> record;
            record.reserve(std::max(width, row.cells.size()));
            for (cell& c : row.cells) {
                // With a width of 4 and cells in columns 0, 2 and 9, the record becomes a, "", c,
                // "", j. Gaps are filled up to the width only, so the last cell comes fifth
                // instead of tenth.
                const std::size_t to = std::min(c.column, width);
                while (record.size() < to) record.push_back({"", line, static_cast<int>(record.size()) + 1});
                // The field keeps its true column from 1 (10 for the last cell of that example),
                // so messages point to the right place even where the gaps were left out.
                record.push_back({std::move(c.text), line, static_cast<int>(c.column) + 1});
            }
            while (record.size() < width) record.push_back({"", line, static_cast<int>(record.size()) + 1});
            rows.push_back(std::move(record));
            row.cells = {};
        }
        return true;
    }
};

// Runs the steps in the order they depend on each other: the sheet's id, its part, the shared
// strings, the cells, the full rows. A step that fails has put its message in problems by then, so
// this just returns, and out is untouched until import_rows.
void read_xlsx(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
               std::string& shape) {
    archive zip(bytes);
    if (!zip.open()) {
        problems.push_back({0, false, kind + "not a ZIP archive that can be read"});
        return;
    }
    workbook book{zip, problems};
    sheet_choice sheet;
    if (!book.choose_sheet(o.sheet, sheet)) return;
    std::string part = book.sheet_part(sheet.id);
    std::vector<std::string> shared;
    // An empty part means that the relationships were too large, which sheet_part has already
    // reported.
    if (part.empty() || !book.shared_strings(shared)) return;
    std::vector<sparse_row> sparse;
    std::size_t sheet_bytes = 0;
    if (!book.read_cells(part, shared, sparse, sheet_bytes)) return;
    shared = {};
    std::vector<std::vector<csv_field>> rows;
    if (!book.fill_out(sparse, sheet_bytes, rows)) return;
    // Gathered apart from problems, since the wording depends on whether a stage came out, which
    // is known only after the import.
    std::vector<problem> found;
    std::string inferred;
    out = import_rows(rows, o.name, found, &o, &inferred);
    // Names a block by its sheet row, as in "row 7". front() needs each block to have a line.
    for (stage& st : out.stages)
        for (block& b : st.blocks) b.record = "row " + std::to_string(b.lines.front().number);
    bool none = out.stages.empty();
    for (problem& p : found) {
        // Only errors get the workbook prefix, and only when nothing was read. Otherwise the
        // messages are about single rows and stand alone.
        if (none && !p.warning) p.text = kind + p.text;
        problems.push_back(std::move(p));
    }
    shape = "the sheet '" + sheet.name + "' (lines are its rows)";
    // With two sheets this reads "the sheet 'Easy' (lines are its rows) of 'Easy', 'Hard' (--sheet
    // NAME reads another)".
    if (sheet.count > 1) shape += " of " + sheet.names + " (--sheet NAME reads another)";
    if (!inferred.empty()) shape += "; " + inferred;
}

int looks_like_xlsx(std::string_view b) {
    // A ZIP archive keeps the names of its parts uncompressed, so the workbook part can be found
    // without unpacking anything. Input shorter than four bytes just fails the comparison.
    return b.substr(0, 4) == "PK\x03\x04" && b.find("xl/workbook.xml") != std::string_view::npos ? certain : 0;
}

}  // namespace

extern const format_info xlsx_format{"xlsx", "Excel workbook", {".xlsx", ".xlsm"}, looks_like_xlsx, read_xlsx};

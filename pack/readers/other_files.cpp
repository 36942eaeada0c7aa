// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Files authors mistake for packs, told by their content so that each is one
// clear error rather than pages of them.
#include <algorithm>
#include <cctype>

#include "pack/readers/formats.h"

namespace {

// Recognises files that are not question packs by their leading bytes or by byte strings inside
// them, and pairs each kind with advice for the author. Every detector takes the raw bytes and
// returns a score, 0 for no match. The container signature is tested first and what the container
// holds second: doc builds on xls, and the ZIP kinds build on is_zip. The format_info objects at
// the end tie a detector to a title, extensions and advice, with null for the functions that would
// read a pack.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool is_zip(std::string_view b) { return starts_with(b, "PK\x03\x04"); }

// The names of a ZIP archive's members are in the clear in their headers.
bool zip_holds(std::string_view b, std::string_view name) {
    // The search covers the whole file, so the name counts wherever its bytes stand, not only in a
    // member's header.
    return is_zip(b) && b.find(name) != std::string_view::npos;
}

std::string_view first_text(std::string_view b) {
    if (starts_with(b, "\xEF\xBB\xBF")) b.remove_prefix(3);
    std::size_t at = 0;
    while (at < b.size() && std::isspace(static_cast<unsigned char>(b[at]))) ++at;
    // For input of nothing but white space, at equals b.size() and the result is empty. The
    // longest start that html tries has 14 characters, well within 256.
    return b.substr(at, 256);
}

// Only the bytes of s are lowered, so prefix must be given in lower case. The size test comes
// first because std::equal would otherwise read past the end of a short s.
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

int html(std::string_view b) {
    std::string_view t = first_text(b);
    for (std::string_view start : {"<!doctype html", "<html", "<head", "<body"})
        if (starts_with_nocase(t, start)) return certain;
    return 0;
}

int pdf(std::string_view b) { return starts_with(b, "%PDF-") ? certain : 0; }
int xls(std::string_view b) { return starts_with(b, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") ? certain : 0; }
// An Office 97-2003 file whose directory names a WordDocument stream.
int doc(std::string_view b) {
    // The name is stored as UTF-16, so the literal holds NULs and needs its length given: 12
    // letters and 11 NULs between them make 23. Without it the string would end after "W".
    static const std::string stream("W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t", 23);
    return xls(b) && b.find(stream) != std::string_view::npos ? certain : 0;
}
int word(std::string_view b) { return zip_holds(b, "word/") || zip_holds(b, "ppt/") ? certain : 0; }
// This is the content of the archive's mimetype member, not a name; OpenDocument stores it
// uncompressed, so it can be found.
int open_document(std::string_view b) { return zip_holds(b, "application/vnd.oasis.opendocument") ? certain : 0; }
int zip(std::string_view b) { return is_zip(b) ? 95 : 0; }

// NUL and other control characters that no text holds (UTF-16 aside, whose
// NULs fall every other byte).
int binary(std::string_view b) {
    std::string_view head = b.substr(0, 8192);
    if (starts_with(head, "\xFF\xFE") || starts_with(head, "\xFE\xFF")) return 0;
    std::size_t controls = 0, nul_even = 0, nul_odd = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(head[i]);
        if (c == 0) (i % 2 ? nul_odd : nul_even) += 1;
        if (c < 32 && c != '\n' && c != '\r' && c != '\t' && c != '\f') ++controls;
    }
    // UTF-16 without a byte order mark: 100 bytes of ASCII text hold 50 NULs, all at odd or all at
    // even offsets, and 50 >= 33. NULs at both parities fail this test.
    if (nul_even + nul_odd > 0 && (nul_even == 0 || nul_odd == 0) && nul_even + nul_odd >= head.size() / 3)
        return 0;
    bool nul = nul_even + nul_odd > 0;
    // One NUL is enough. Other controls need at least 8 and 1% of the head: 8 do for 800 bytes,
    // but a full 8192 needs 82.
    return nul || (controls >= 8 && controls * 100 >= head.size()) ? beats_the_name : 0;
}

}  // namespace

extern const format_info html_kind{"", "HTML", {".html", ".htm"}, html, nullptr, nullptr,
                                   "save the quiz from the program that made it as GIFT, Moodle XML, CSV or Aiken"};
// Where PDF is not read (the page, Windows): the tool that reads it.
#ifdef _WIN32
#define MARVOLAN_PDF_READER "PDF is read only by the marvolan-pack program on Linux, not on Windows"
#else
#define MARVOLAN_PDF_READER "PDF is read by the marvolan-pack program on a computer, not here"
#endif
extern const format_info pdf_kind{"", "a PDF document", {".pdf"}, pdf, nullptr, nullptr,
                                  MARVOLAN_PDF_READER "; or save the document it came from as a Word document (.docx)"};
extern const format_info doc_kind{"", "a Word 97-2003 document (.doc)", {".doc"}, doc, nullptr, nullptr,
                                  "save it as a Word document (.docx) or as OpenDocument text (.odt), which are read"};
extern const format_info xls_kind{"", "an Excel 97-2003 workbook (.xls)", {".xls"}, xls, nullptr, nullptr,
                                  "save it as an Excel workbook (.xlsx) or as CSV"};
extern const format_info word_kind{"", "a PowerPoint presentation", {".pptx"}, word, nullptr, nullptr,
                                   "copy its questions into a text file in Aiken or our source format"};
extern const format_info open_document_kind{"", "an OpenDocument spreadsheet", {".ods"}, open_document, nullptr,
                                            nullptr, "save a spreadsheet as an Excel workbook (.xlsx) or as CSV"};
extern const format_info zip_kind{"", "a ZIP archive", {".zip"}, zip, nullptr, nullptr,
                                  "unpack it and read the question file inside"};
extern const format_info binary_kind{"", "binary data", {}, binary, nullptr, nullptr,
                                     "a pack is a text file or an Excel workbook (.xlsx)"};

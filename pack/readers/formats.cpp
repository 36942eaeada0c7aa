// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/formats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "pack/paths.h"
#include "platform/os.h"

// Each row lives with its reader.
extern const format_info marvolan_format, qse_format, gift_format, aiken_format, quiz_json_format, opentdb_format, csv_format, xlsx_format,
    moodle_xml_format, qti_format, markdown_format, trivia_text_format, labelled_text_format, latex_format, yaml_format,
    xml_records_format, moodle_backup_format, docx_format, odt_format;
#if MARVOLAN_PDF
// Declared under the same condition as its entry in the list below. A build where MARVOLAN_PDF is
// undefined or 0 refers to no such row and links without one.
extern const format_info pdf_format;
#endif
extern const format_info unknown_text_kind, html_kind, pdf_kind, doc_kind, xls_kind, word_kind, open_document_kind, zip_kind, binary_kind;

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The order carries meaning beyond the help text. The front entry is what sniff_format falls back
// on, an earlier entry wins a tie of scores, and where several rows claim one extension the
// earlier is tried first. Move a row with care. The list holds addresses, so building it reads
// nothing from the rows themselves.
const std::vector<format>& all_formats() {
    static const std::vector<format> list = {
        &marvolan_format, &qse_format, &gift_format, &aiken_format, &quiz_json_format, &opentdb_format,
        &csv_format, &xlsx_format, &moodle_xml_format, &qti_format,
        &markdown_format, &trivia_text_format, &labelled_text_format, &latex_format, &moodle_backup_format, &yaml_format,
        &docx_format, &odt_format,
#if MARVOLAN_PDF
        &pdf_format,
#endif
        &html_kind, &xml_records_format, &pdf_kind, &doc_kind, &xls_kind, &word_kind, &open_document_kind, &zip_kind,
        &binary_kind, &unknown_text_kind};
    return list;
}

// The match is exact, case included. Rows without a name are passed over, so an empty `name` gives
// nullptr rather than the first kind that is merely recognised.
format format_by_name(std::string_view name) {
    for (format f : all_formats())
        if (!f->name.empty() && f->name == name) return f;
    return nullptr;
}

std::vector<std::string> format_names(bool written) {
    std::vector<std::string> out;
    for (format f : all_formats())
        if (!f->name.empty() && (!written || (f->write && !f->ours))) out.emplace_back(f->name);
    return out;
}

// The comparison is strict, so scores of 60, 60 and 55 give the first 60. With every score at 0
// the front entry stays.
format sniff_format(std::string_view bytes) {
    format best = all_formats().front();
    int score = 0;
    for (format f : all_formats()) {
        if (!f->looks_like) continue;
        int s = f->looks_like(bytes);
        if (s > score) {
            best = f;
            score = s;
        }
    }
    return best;
}

namespace {

// The formats that claim the file's name; ".txt" claims none: anything is saved as text.
std::vector<format> claimed_by(const std::string& path) {
    std::filesystem::path p = utf8_path(path);
    // The extension is compared in lower case but a whole file name as it stands: "QUIZ.GIFT"
    // matches ".gift", while "QSE" does not match "qse".
    std::string ext = lower(utf8_string(p.extension())), file = utf8_string(p.filename());
    std::vector<format> out;
    if (path == "-" || ext == ".txt") return out;
    for (format f : all_formats())
        for (std::string_view e : f->extensions)
            if ((e.front() == '.' && e == ext) || (e.front() != '.' && e == file)) out.push_back(f);
    return out;
}

}  // namespace

format format_of_name(const std::string& path) {
    std::vector<format> claimed = claimed_by(path);
    return claimed.empty() ? nullptr : claimed.front();
}

format choose_format(const std::string& path, std::string_view bytes, bool& by_content) {
    by_content = false;
    std::vector<format> claimed = claimed_by(path);
    format sniffed = sniff_format(bytes);
    int sniffed_score = sniffed->looks_like ? sniffed->looks_like(bytes) : 0;
    // Where the best guess is among the name's own formats, name and content agree, and by_content
    // must stay false however high the score.
    bool claimed_sniffed = std::find(claimed.begin(), claimed.end(), sniffed) != claimed.end();
    // Starts at the first claimant, so a name still decides when none of its formats recognises
    // anything and the content gives no fair guess.
    format best = claimed.empty() ? nullptr : claimed.front();
    int score = 0;
    for (format f : claimed) {
        int s = f->looks_like ? f->looks_like(bytes) : 0;
        if (s > score) {
            best = f;
            score = s;
        }
    }
    // A signature beats the name (a workbook called .csv), and so does a
    // fair guess where the name's formats see nothing of theirs.
    if (claimed.empty() || (!claimed_sniffed && (sniffed_score >= beats_the_name || (score == 0 && sniffed_score >= fair_guess)))) {
        // For a .csv name whose format scores 40, a guess of 60 loses and one of 100 wins; had the
        // name's format scored 0, a guess of 30 would do.
        by_content = true;
        return sniffed;
    }
    return best;
}

namespace {

// Counted as it comes, so that an endless stream is refused once past the limit.
read_result read_stream(std::FILE* in, std::string& out) {
    out.clear();
    char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) {
        // Tested before appending, so `out` never grows past the limit, and an input of exactly
        // largest_file bytes is still accepted.
        if (out.size() + n > largest_file) {
            out.clear();
            out.shrink_to_fit();
            return read_result::too_large;
        }
        out.append(chunk, n);
    }
    // fread returns 0 both at the end and on an error, and ferror tells them apart. After an error
    // `out` still holds the bytes that came before it, so go by the result and not by `out`.
    return std::ferror(in) ? read_result::unreadable : read_result::read;
}

}  // namespace

read_result read_bytes(const std::string& path, std::string& out) {
    if (path == "-") return read_stream(stdin, out);
    std::error_code ec;
    // Directories and pipes are refused here, before anything is opened. The error_code overloads
    // report failure without throwing.
    if (!std::filesystem::is_regular_file(utf8_path(path), ec)) return read_result::unreadable;
    if (std::filesystem::file_size(utf8_path(path), ec) > largest_file) return read_result::too_large;
    std::FILE* in = os::open_file(path, "rb");
    if (!in) return read_result::unreadable;
    // Counted again while reading, since the file may have grown after its size was asked.
    read_result r = read_stream(in, out);
    std::fclose(in);
    return r;
}

void read_pack(std::string_view bytes, format f, const import_options& options, pack& out,
               std::vector<problem>& problems, std::string* shape) {
    if (!f->read) {
        problems.push_back({0, false, "looks like " + std::string(f->title) + ", which is not a question pack" +
                                          (f->advice.empty() ? "" : ": " + std::string(f->advice))});
        return;
    }
    std::string said;
    f->read(bytes, options, out, problems, said);
    // The game's own formats skip this step and keep the stages as their reader made them.
    if (!f->ours) merge_small_stages(out, problems);
    if (shape) *shape = said;
}

// Needs a row whose `write` is set; the names from format_names(true) lead to such rows.
std::string export_pack(const pack& p, format f, std::vector<problem>& notes) {
    return f->write(p, notes);
}

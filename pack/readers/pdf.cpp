// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// PDF documents, as exam papers are given out, read with poppler: the words
// of each page with their boxes and fonts, made lines again (a column at a
// time where a page has two), bold and italic where the font says so, and
// read as labelled text. A file of page pictures has no words to read.
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "pack/readers/document_lines.h"
#include "pack/readers/formats.h"

namespace {

void quiet(const std::string&, void*) {}

struct word {
    std::string text;
    double x0, y0, x1, y1;
    unsigned marks;
    bool space_after;
};

unsigned font_marks(const std::string& font) {
    std::string f = font;
    for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    unsigned m = 0;
    if (f.find("bold") != std::string::npos || f.find("black") != std::string::npos ||
        f.find("heavy") != std::string::npos || f.find("semibold") != std::string::npos)
        m |= mark_bold;
    if (f.find("italic") != std::string::npos || f.find("oblique") != std::string::npos) m |= mark_italic;
    return m;
}

// Where a page's words part in two columns: an x no word crosses, with
// words on either side of it in the page's middle; 0 when there is none.
double gutter(const std::vector<word>& words, double width) {
    if (words.size() < 8 || width <= 0) return 0;
    for (double f = 0.5; f >= 0.3; f -= 0.02)
        for (double x : {width * f, width * (1 - f)}) {
            std::size_t left = 0, right = 0, across = 0;
            for (const word& w : words) {
                if (w.x1 <= x) ++left;
                else if (w.x0 >= x) ++right;
                else ++across;
            }
            if (across == 0 && left * 5 >= words.size() && right * 5 >= words.size()) return x;
        }
    return 0;
}

// The words of one column as lines, top to bottom, a gap wider than a line's
// height an empty line.
void column_lines(std::vector<word> words, int& number, std::vector<marked_line>& out) {
    std::sort(words.begin(), words.end(), [](const word& a, const word& b) { return a.y0 < b.y0; });
    std::vector<std::vector<word>> lines;
    for (const word& w : words) {
        double mid = (w.y0 + w.y1) / 2;
        if (!lines.empty()) {
            const word& last = lines.back().front();
            if (mid >= last.y0 && mid <= last.y1) {
                lines.back().push_back(w);
                continue;
            }
        }
        lines.push_back({w});
    }
    double last_bottom = -1, last_height = 0;
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [](const word& a, const word& b) { return a.x0 < b.x0; });
        document_line l;
        l.number = ++number;
        for (std::size_t i = 0; i < line.size(); ++i) {
            l.add(line[i].text, line[i].marks);
            if (i + 1 < line.size()) l.add(" ", line[i].marks | line[i + 1].marks);
        }
        double top = line.front().y0, height = line.front().y1 - line.front().y0;
        if (last_bottom >= 0 && top - last_bottom > std::max(height, last_height) * 0.9 &&
            !(out.empty() || (out.back().where.text.empty() && out.back().label.empty())))
            out.push_back({});
        last_bottom = line.front().y1;
        last_height = height;
        l.to(out);
    }
}

void read_pdf(std::string_view bytes, const import_options& o, pack& out, std::vector<problem>& problems,
              std::string& shape) {
    const std::string kind = "looks like a PDF document: ";
    poppler::set_debug_error_function(quiet, nullptr);
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
    if (!doc) {
        problems.push_back({0, false, kind + "not a PDF that can be read (damaged, or not a PDF)"});
        return;
    }
    if (doc->is_locked()) {
        problems.push_back({0, false, kind + "it is locked with a password: save a copy without one"});
        return;
    }
    std::vector<marked_line> lines;
    int number = 0;
    bool any_text = false;
    for (int p = 0; p < doc->pages(); ++p) {
        std::unique_ptr<poppler::page> page(doc->create_page(p));
        if (!page) continue;
        std::vector<word> words;
        for (const poppler::text_box& box : page->text_list(poppler::page::text_list_include_font)) {
            poppler::byte_array utf8 = box.text().to_utf8();
            std::string text(utf8.begin(), utf8.end());
            if (text.empty()) continue;
            poppler::rectf r = box.bbox();
            words.push_back({text, r.left(), r.top(), r.right(), r.bottom(),
                             box.has_font_info() ? font_marks(box.get_font_name()) : 0u, box.has_space_after()});
        }
        if (words.empty()) continue;
        any_text = true;
        double split = gutter(words, page->page_rect().width());
        std::vector<word> left, right;
        for (word& w : words) (split > 0 && w.x0 >= split ? right : left).push_back(std::move(w));
        if (!lines.empty()) lines.push_back({});
        column_lines(std::move(left), number, lines);
        if (!right.empty()) {
            lines.push_back({});
            column_lines(std::move(right), number, lines);
        }
    }
    if (!any_text) {
        problems.push_back({0, false, "the PDF holds pictures of pages, not text: no words to read (a scan "
                                      "needs its text recognised first, or the document it was printed from)"});
        return;
    }
    read_document_lines(lines, "a PDF document", o, out, problems, shape);
}

int looks_like_pdf(std::string_view b) { return b.substr(0, 5) == "%PDF-" ? 100 : 0; }

}  // namespace

extern const format_info pdf_format{"pdf", "a PDF document", {".pdf"}, looks_like_pdf, read_pdf};

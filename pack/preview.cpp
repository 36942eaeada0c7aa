// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/preview.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "gfx/win.h"
#include "pack/output.h"
#include "pack/paths.h"
#include "pack/text/game_text.h"
#include "platform/headless/headless.h"
#include "quiz/game_state.h"
#include "quiz/stage.h"

// Draws each question of a pack to a numbered PNG and builds one HTML page showing the pictures,
// the texts and the findings. write_preview opens a stage screen for each stage, lets
// draw_question take the picture and card write its HTML, and then has page wrap the result.
// Pictures are drawn under temporary names and renamed once the last one is done, followed by
// index.html and the removal of old pictures. The vector `placed` runs parallel to the sorted
// findings: card marks those it shows, and page lists the rest, so page has to come after the
// cards.
std::string picture_name(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "q%03d.png", n);
    return name;
}

namespace {

// Escapes text for both element content and double-quoted attributes, one code point at a time. A
// character that game_character refuses is shown by its number: U+4E2D would appear as <U+4E2D>,
// and a control byte 07 as <07>.
std::string html(const std::string& s) {
    std::string out;
    for (std::size_t at = 0; at < s.size();) {
        // next_code_point moves `at` past the character, so `from` keeps its start for copying the
        // original bytes.
        std::size_t from = at;
        long c = next_code_point(s, at);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            // What the fonts cannot draw is shown by its value.
            if (!game_character(c)) {
                char code[32];
                if (c < 0x80) std::snprintf(code, sizeof code, "&lt;%02X&gt;", static_cast<unsigned char>(s[from]));
                else std::snprintf(code, sizeof code, "&lt;U+%04lX&gt;", static_cast<unsigned long>(c));
                out += code;
            } else {
                out += s.substr(from, at - from);
            }
        }
    }
    return out;
}

// A finding belongs to a block when line and column both equal those of one of its lines. The
// column matters for JSON, where several texts can share one line; elsewhere it is 0 on both
// sides.
bool about(const problem& pr, const block& b) {
    return std::any_of(b.lines.begin(), b.lines.end(),
                       [&](const source_line& l) { return l.number == pr.line && l.column == pr.column; });
}

std::string where(const problem& pr) {
    std::string s = "line " + std::to_string(pr.line);
    if (pr.column > 0) s += ":" + std::to_string(pr.column);
    return s;
}

// Only the finding's text needs escaping, as where() adds nothing but fixed words and digits.
void finding(std::string& out, const problem& pr) {
    out += "<li class=\"" + std::string(pr.warning ? "warning" : "error") + "\">" + where(pr) + ": " +
           (pr.warning ? "warning: " : "error: ") + html(pr.text) + "</li>\n";
}

// The class names have to agree with those written by card, finding and page.
const char* const style =
    "body{font-family:sans-serif;background:#1c1c1c;color:#ddd;margin:16px}\n"
    "h1{font-size:20px}h2{font-size:17px;margin-top:28px}\n"
    ".sheet{display:grid;grid-template-columns:repeat(4,332px);gap:12px}\n"
    ".q{background:#2c2c2c;padding:6px;border:3px solid #2c2c2c;overflow-wrap:anywhere}\n"
    ".q.bad{border-color:#e01010}\n"
    ".q img{width:320px;height:240px;display:block}\n"
    ".q p,.q ol,.q ul{margin:4px 0;font-size:13px}\n"
    ".q ol{padding-left:20px}\n"
    ".name{color:#999}.label{background:#e01010;color:#fff;font-weight:bold;padding:0 4px;margin-left:6px}\n"
    ".right{color:#8e8}.error{color:#f88}.warning{color:#fc6}\n"
    "ul.findings{padding-left:18px}\n";

// Pictures drawn beside their places, each put in its place only when all are done.
struct pictures {
    // Each first name is a file on disk that belongs to this list until it is renamed. There is no
    // destructor, so a path that gives up has to call discard.
    std::vector<std::pair<std::string, std::string>> drawn;  // where it was drawn, its place

    void discard() const {
        for (const auto& d : drawn) std::remove(d.first.c_str());
    }
    bool put_all_in_place(std::string& error) const {
        for (const auto& [from, to] : drawn)
            if (!put_in_place(from, to, error)) {
                // Names already renamed no longer exist, so this removes just the ones still
                // waiting; pictures put in place before the failure stay there.
                discard();
                return false;
            }
        return true;
    }
    bool has(const std::string& file) const {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const auto& d) { return utf8_path(d.second).filename() == utf8_path(file); });
    }
};

// The question's turn as the game shows it, in `to`: the questions left, the
// question, the answers, in the game's bytes.
bool draw_question(stage_state& s, const block& b, int q_count, const std::string& to) {
    // A block with fewer than five lines draws empty windows for the missing ones instead of
    // reading past its end.
    auto text = [&](std::size_t i) { return i < b.lines.size() ? b.lines[i].text.c_str() : ""; };
    s.win_qs_remaining->display(q_count);
    s.win_q->display(game_bytes(text(0)).c_str(), 0);
    for (std::size_t a = 0; a < 4; ++a) s.win_ans[a]->display(game_bytes(text(a + 1)).c_str(), 0);
    if (!headless::screenshot(to)) return false;
    // The same windows serve the whole stage; they are cleared after the picture so that the next
    // question starts on empty ones.
    for (win* a : s.win_ans) a->clear();
    s.win_q->clear();
    return true;
}

// A question on the contact sheet: its picture, its texts and the findings
// about it, which are marked `placed`.
std::string card(const std::string& name, const block& b, bool fits, const std::vector<problem>& all,
                 std::vector<bool>& placed) {
    std::string question = b.lines.empty() ? "" : b.lines[0].text;
    // Takes off ".png": "q017.png" gives the id "q017".
    std::string id = name.substr(0, name.size() - 4);
    std::string out = "<div class=\"q" + std::string(fits ? "" : " bad") + "\" id=\"" + id + "\">\n";
    out += "<a href=\"" + name + "\"><img src=\"" + name + "\" alt=\"" + html(question) + "\"></a>\n";
    out += "<p><span class=\"name\">" + id + ", line " + std::to_string(b.lines.empty() ? 0 : b.lines[0].number) +
           "</span>" + (fits ? "" : "<span class=\"label\">does not fit</span>") + "</p>\n";
    out += "<p>" + html(question) + "</p>\n<ol>\n";
    for (std::size_t a = 1; a < b.lines.size(); ++a)
        out += std::string(a == 1 ? "<li class=\"right\">" : "<li>") + html(b.lines[a].text) + "</li>\n";
    out += "</ol>\n";
    std::string found;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (about(all[i], b)) {
            finding(found, all[i]);
            // Keeps page from listing this finding again above the sheet.
            placed[i] = true;
        }
    if (!found.empty()) out += "<ul class=\"findings\">\n" + found + "</ul>\n";
    return out + "</div>\n";
}

// The page around the sheet: the counts, and the findings no question holds.
std::string page(const pack& p, const std::string& source_name, const std::vector<problem>& all,
                 const std::vector<bool>& placed, const std::string& sheet) {
    std::size_t questions = 0;
    for (const stage& s : p.stages) questions += s.blocks.size();
    // Whatever is not a warning counts as an error, so the two counts add up to the size of the
    // list.
    int errors = static_cast<int>(std::count_if(all.begin(), all.end(), [](const problem& pr) { return !pr.warning; }));
    int warnings = static_cast<int>(all.size()) - errors;
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                      html(source_name) + "</title>\n<style>\n" + style + "</style>\n</head>\n<body>\n";
    out += "<h1>" + html(source_name) + "</h1>\n";
    auto plural = [](int k, const char* word) { return std::to_string(k) + " " + word + (k == 1 ? "" : "s"); };
    out += "<p>" + std::to_string(p.stages.size()) + " stages, " + std::to_string(questions) +
           " questions: " + plural(errors, "error") + ", " + plural(warnings, "warning") +
           ". Each question is shown with its answers in the order of the file, the correct one first; "
           "the game shows them in a random order.</p>\n";
    std::string general;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!placed[i]) finding(general, all[i]);
    if (!general.empty()) out += "<ul class=\"findings\">\n" + general + "</ul>\n";
    return out + sheet + "</body>\n</html>\n";
}

// Pictures of an earlier preview would stand beside this one's.
void remove_stale(const std::string& dir, const pictures& kept) {
    std::error_code ec;
    // Collected first and removed afterwards, since removing entries during a directory iteration
    // may or may not show in it.
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(utf8_path(dir), ec)) {
        std::string file = entry.path().filename().string();
        // Matches 'q', at least one digit and ".png", with no fixed number of digits, because
        // question 1000 is "q1000.png". In "q001.png" the first non-digit is at 4, which is 8 - 4,
        // so it matches; "quiz.png" stops at 1 and is left alone.
        if (file.size() > 5 && file[0] == 'q' && file.compare(file.size() - 4, 4, ".png") == 0 &&
            file.find_first_not_of("0123456789", 1) == file.size() - 4 && !kept.has(file))
            stale.push_back(entry.path());
    }
    for (const std::filesystem::path& old : stale) std::filesystem::remove(old, ec);
}

}  // namespace

bool write_preview(const pack& p, const std::string& source_name, const std::vector<problem>& problems,
                   const std::vector<problem>& layout, const std::string& dir, std::string& error) {
    std::vector<problem> all = problems;
    all.insert(all.end(), layout.begin(), layout.end());
    // Stable, so findings at the same place keep their order, those of `problems` ahead of those
    // of `layout`.
    std::stable_sort(all.begin(), all.end(), [](const problem& a, const problem& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    // Indexed like `all`, which must not be reordered or resized from here on.
    std::vector<bool> placed(all.size(), false);
    std::string sheet;
    int n = 0;
    pictures drawn;
    for (std::size_t si = 0; si < p.stages.size(); ++si) {
        const stage& st = p.stages[si];
        sheet += "<h2>Stage " + std::to_string(si + 1) + ": " + html(st.name) + "</h2>\n<div class=\"sheet\">\n";
        game_state g;
        g.stage = static_cast<int>(si) + 1;
        stage_state s;
        stage_windows w;
        open_stage_screen(g, s, w);
        // The counter shown is capped at 15 and is the same for every question of the stage: 20
        // blocks show 15, 8 blocks show 8.
        int q_count = static_cast<int>(std::min<std::size_t>(15, st.blocks.size()));
        for (const block& b : st.blocks) {
            // The number runs on across stages: after a first stage of 10 questions the second
            // begins with q011.png.
            std::string name = picture_name(++n);
            std::string target = dir + "/" + name, beside = name_beside(target);
            // Listed before it is drawn, so that discard also removes a picture whose drawing
            // failed.
            if (!beside.empty()) drawn.drawn.push_back({beside, target});
            if (beside.empty() || !draw_question(s, b, q_count, beside)) {
                close_stage_screen(s);
                drawn.discard();
                error = "cannot write " + target;
                return false;
            }
            // Only layout findings give the red frame; the card itself lists findings from both
            // sources.
            bool fits = std::none_of(layout.begin(), layout.end(), [&](const problem& pr) { return about(pr, b); });
            sheet += card(name, b, fits, all, placed);
        }
        close_stage_screen(s);
        sheet += "</div>\n";
    }
    std::string out = page(p, source_name, all, placed, sheet);
    // Pictures go first, then the page that links to them. Old pictures are removed last, so a
    // failure before that leaves them for the old page.
    if (!drawn.put_all_in_place(error)) return false;
    if (!write_whole(dir + "/index.html", out, error)) return false;
    remove_stale(dir, drawn);
    return true;
}

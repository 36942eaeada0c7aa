// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/report.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "gfx/screen.h"
#include "pack/checks/check.h"
#include "pack/checks/findings.h"
#include "pack/checks/playable.h"
#include "pack/paths.h"
#include "pack/text/encodings.h"
#include "pack/text/game_text.h"
#include "platform/os.h"

namespace fs = std::filesystem;

namespace {

// Reads a pack into an input record and tells what was found in it. prepare() settles the format,
// reads the bytes or lets the format read the file itself, folds the repeated findings of the
// text, runs the checks, and last drops notes or raises warnings as the reading asks. report()
// then prints the findings and the summary from that same record, so prepare() has to come first
// and return 0. Findings are sorted in place before they are told; those at the same line and
// column keep the order they were found in.
void sort_by_line(std::vector<problem>& problems) {
    std::stable_sort(problems.begin(), problems.end(), [](const problem& a, const problem& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

// Errors or warnings, as `warning` says. Notes are left out of both, whatever their warning flag,
// and summary() counts them apart.
int count(const std::vector<problem>& problems, bool warning) {
    return static_cast<int>(
        std::count_if(problems.begin(), problems.end(), [&](const problem& p) { return p.warning == warning && !p.note; }));
}

std::string counted(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

std::string summary(const std::string& file, const input& in) {
    std::string s = file + ": " + std::to_string(in.p.stages.size()) + " stages, " +
                    std::to_string(question_count(in.p)) + " questions: " +
                    counted(count(in.problems, false), "error") + ", " + counted(count(in.problems, true), "warning");
    int notes = static_cast<int>(std::count_if(in.problems.begin(), in.problems.end(), [](const problem& p) { return p.note; }));
    if (notes > 0) s += ", " + counted(notes, "note");
    if (std::string kinds = kinds_counted(in.problems); !kinds.empty()) s += " (" + kinds + ")";
    // The format is still null when decoding failed before one was chosen, so it is tested first.
    if (in.f && !in.f->ours) s += "; " + skipped_summary(in.problems);
    if (in.made_plain > 0) s += "; " + counted(in.made_plain, "character") + " made plain";
    if (!in.shape.empty()) s += "; read as " + in.shape;
    return s;
}

// The pack's name for an import: "quiz/rivers.csv" gives "rivers".
std::string base_name(const std::string& path) {
    if (path == "-") return "stdin";
    return utf8_string(utf8_path(path).stem());
}

}  // namespace

int cannot(const std::string& why) {
    std::fprintf(stderr, "marvolan-pack: %s\n", why.c_str());
    return 2;
}

std::string shown_name(const std::string& input) { return input == "-" ? "<stdin>" : input; }

void print(const std::string& file, std::vector<problem>& problems, bool quiet, std::FILE* to, bool all,
           bool records) {
    sort_by_line(problems);
    // The findings are sorted before they are cut to so many of a kind, so the cut works on them
    // in file order.
    for (const problem& p : at_most_of_a_kind(problems, quiet, all)) {
        if (quiet && p.warning) continue;
        std::fputs(file.c_str(), to);
        if (p.line > 0) std::fprintf(to, ":%d", p.line);
        if (p.line > 0 && p.column > 0) std::fprintf(to, ":%d", p.column);
        // In a file of records, the record and the question's first words find it.
        std::string where = !records || p.record.empty() ? "" : p.record + " \"" + p.question + "\": ";
        // The note flag is looked at first, since a note may carry the warning flag as well.
        std::fprintf(to, ": %s: %s%s\n", p.note ? "note" : p.warning ? "warning" : "error", where.c_str(),
                     p.text.c_str());
    }
}

std::string findings_report(const std::string& file, std::vector<problem>& problems) {
    sort_by_line(problems);
    std::string out;
    for (const problem& p : problems) out += json_line(file, p) + "\n";
    return out;
}

namespace {

// Returns 0 with the bytes filled, or the exit code after the reason has been printed.
int read_input(const std::string& path, std::string& bytes) {
    switch (read_bytes(path, bytes)) {
    case read_result::read: return 0;
    case read_result::unreadable: return cannot("cannot read " + path);
    case read_result::too_large:
        // Shifting by 20 turns bytes into units of 1048576, the MB of the message.
        return cannot(path + " is larger than the " + std::to_string(largest_file >> 20) + " MB a pack may be");
    }
    return 0;
}

// The format of a pack --from does not name, by the file's name and content;
// when the content decided, a note says so.
format format_found(const std::string& path, std::string_view bytes, std::string& notes) {
    bool by_content = false;
    format f = choose_format(path, bytes, by_content);
    if (by_content && !f->name.empty() && (f->read || f->read_file))
        notes = shown_name(path) + ": read as " + std::string(f->title) + ", by its content (--from names the format)\n";
    return f;
}

import_options options_of(const reading& r) {
    import_options o;
    o.stages = r.stages;
    o.encoding = r.encoding;
    o.sheet = r.sheet;
    o.map = r.map;
    o.name = base_name(r.input);
    return o;
}

}  // namespace

int prepare(const reading& r, input& in) {
    if (!r.from.empty()) {
        // A format named by --from wins over the file's name and content.
        in.f = format_by_name(r.from);
        if (!in.f) return cannot("unknown format '" + r.from + "'");
    } else if (format named = format_of_name(r.input); named && named->read_file) {
        // Taken from the name alone only when the format opens the file itself. Otherwise the
        // format stays null here and is chosen below, once the bytes are at hand.
        in.f = named;
    }
    std::string bytes;
    if (!in.f || !in.f->read_file) {
        if (int code = read_input(r.input, bytes)) return code;
        std::string undecodable;
        // Decoding comes before format_found(), so that a UTF-16 file is judged by its text and
        // not by its raw bytes.
        if (!decode_marked_unicode(bytes, undecodable)) {
            // A finding and not an exit code: 0 is returned, and report() prints the error and
            // returns true for it. The format may still be null from here on.
            in.problems.push_back({0, false, undecodable});
            return 0;
        }
        if (!in.f) in.f = format_found(r.input, bytes, in.notes);
    }
    if (in.f->read_file) {
        if (r.input == "-") return cannot("a question file is read from a file, not from standard input");
        if (!in.f->read_file(r.input, in.p, in.problems)) return cannot("cannot read " + r.input);
    } else {
        read_pack(bytes, in.f, options_of(r), in.p, in.problems, &in.shape);
    }
    // Folding comes after the reader has added its findings and before the checks add theirs, so
    // it merges only what reading found.
    in.made_plain = fold_text_findings(in.problems);
    // A text of long lines (not a workbook's bytes), or of questions that share them.
    bool text = bytes.find('\0') == std::string::npos;
    // Stops at the first long line. A last line without a newline ends at the end of the bytes,
    // and 300 bytes exactly is not yet long. For a format that reads its own file the bytes are
    // empty and nothing is looked at.
    for (std::size_t at = 0, next; text && at < bytes.size() && !in.long_lines; at = next + 1) {
        next = bytes.find('\n', at);
        if (next == std::string::npos) next = bytes.size();
        in.long_lines = next - at > 300;
    }
    // The first line number of each block seen so far. An insert that fails means two questions
    // start on one line, so line numbers alone cannot tell them apart.
    std::unordered_set<int> first_lines;
    for (const stage& s : in.p.stages)
        for (const block& b : s.blocks)
            if (!b.lines.empty() && !first_lines.insert(b.lines.front().number).second) in.long_lines = true;

    // The game's screen, drawn nowhere: the layout is checked on it.
    auto screen_for_layout = std::make_unique<screen>();
    bool imported = !in.f->ours;
    examine(imported, in.p, take_options{r.per_stage, r.seed}, in.problems);
    // Told only when no error explains the empty pack already. This must come before the strict
    // step below, which would turn warnings into errors and so hide this message.
    if (imported && question_count(in.p) == 0 && count(in.problems, false) == 0)
        in.problems.push_back({0, false, "no question in the file, read as " + std::string(in.f->title), 0});
    if (!r.notes)
        in.problems.erase(std::remove_if(in.problems.begin(), in.problems.end(), [](const problem& p) { return p.note; }),
                          in.problems.end());
    // Makes every warning an error. Notes, when they were kept, are marked as warnings instead, so
    // print() skips them when quiet and count() never takes them for errors.
    if (r.strict)
        for (problem& p : in.problems) p.warning = p.note;
    return 0;
}

bool report(const reading& r, input& in, std::FILE* to, std::FILE* notes) {
    std::string file = shown_name(r.input);
    // The notes go to a stream of their own, apart from the findings.
    if (!r.quiet) std::fputs(in.notes.c_str(), notes);
    print(file, in.problems, r.quiet, to, r.all, in.long_lines);
    if (!r.report_file.empty()) {
        std::FILE* f = os::open_file(r.report_file, "wb");
        std::string lines = findings_report(file, in.problems);
        if (!f || std::fwrite(lines.data(), 1, lines.size(), f) != lines.size() || std::fclose(f) != 0) {
            if (f) std::fclose(f);
            std::fprintf(to, "marvolan-pack: cannot write the report %s\n", r.report_file.c_str());
            return true;
        }
    }
    // With --strict in force prepare() has already turned warnings into errors, so they count here
    // too.
    bool errors = count(in.problems, false) > 0;
    // Quiet silences the summary of a pack without errors only.
    if (!r.quiet || errors) std::fprintf(to, "%s\n", summary(file, in).c_str());
    return errors;
}

/*
 * Converts between the pack and the text of our own source format. Reading goes in two passes: the
 * bytes are cut into numbered lines, then runs of lines between blank ones become stage titles and
 * question blocks. Layout faults are reported and reading goes on, so a pack always comes back.
 * Writing puts single blank lines between the parts, the layout that reading accepts without
 * complaint.
 */
#include "tools/pack/source.h"

namespace {

void report(std::vector<problem>& problems, int line, const std::string& text) {
    problems.push_back({line, false, text});
}

}  // namespace

const char* reason_name(reason r) {
    // Indexed by the value of `reason`, so the names must keep that order and a new reason needs
    // its name at the same place.
    static const char* const names[reasons] = {
        "other",           "other question types",    "not four answers", "an answer repeated",
        "a character with no plain form", "not UTF-8", "a word too long", "a line too long",
        "does not fit its window", "an empty text", "damaged"};
    return names[static_cast<int>(r)];
}

problem skipped(int line, int column, reason why, const std::string& text) {
    return {line, true, "question skipped: " + text, column, why, true};
}

pack read_source(const std::string& bytes, std::vector<problem>& problems) {
    std::vector<source_line> lines;
    bool reported_cr = false;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        bool last = end == std::string::npos;
        if (last) end = bytes.size();
        source_line l{static_cast<int>(lines.size()) + 1, bytes.substr(at, end - at)};
        if (!l.text.empty() && l.text.back() == '\r') {
            l.text.pop_back();
            // Reported once, for the first such line, but the CR is removed from each one.
            if (!reported_cr) report(problems, l.number, "CR LF line end: the source uses LF line ends");
            reported_cr = true;
        }
        // True only when text follows the last line feed; a file that ends with one leaves the
        // loop before this.
        if (last) report(problems, l.number, "the file does not end with a line feed");
        lines.push_back(l);
        at = end + 1;
    }

    pack p;
    std::size_t i = 0;
    int blanks = 0;
    while (i < lines.size()) {
        if (lines[i].text.empty()) {
            // The second blank of a run is reported and further ones are not, so five in a row
            // give one message.
            if (i == 0) report(problems, lines[i].number, "blank line at the start of the file");
            else if (blanks == 1) report(problems, lines[i].number, "more than one blank line");
            ++blanks;
            ++i;
            continue;
        }
        blanks = 0;
        std::vector<source_line> para;
        while (i < lines.size() && !lines[i].text.empty()) para.push_back(lines[i++]);

        std::size_t first = 0;
        if (para[0].text[0] == '#') {
            stage s;
            s.title = para[0];
            if (para[0].text.compare(0, 2, "# ") == 0) {
                s.name = para[0].text.substr(2);
            } else {
                report(problems, para[0].number, "a stage title is '# ' followed by the stage's name");
                s.name = para[0].text.substr(1);
            }
            p.stages.push_back(s);
            first = 1;
            // The lines below the title are not lost: they become a block, as if the blank line
            // were there.
            if (para.size() > 1) report(problems, para[1].number, "a blank line must follow the stage title");
        }
        if (first == para.size()) continue;
        if (p.stages.empty()) {
            report(problems, para[first].number, "question block before the first stage title");
            // A stage without a name takes the block, since back() needs one to exist.
            p.stages.push_back({});
        }
        block b;
        b.lines.assign(para.begin() + static_cast<std::ptrdiff_t>(first), para.end());
        p.stages.back().blocks.push_back(b);
    }
    // The count is reset at each paragraph, so it is above 0 here only if the file ended in blank
    // lines.
    if (blanks > 0 && !lines.empty())
        report(problems, lines.back().number, "blank line at the end of the file");
    if (p.stages.empty()) report(problems, lines.empty() ? 1 : lines.back().number, "no stage in the file");
    return p;
}

std::string write_source(const pack& p) {
    std::string out;
    for (const stage& s : p.stages) {
        // Nothing precedes the first title, as a blank line at the start would be reported on
        // reading.
        if (!out.empty()) out += '\n';
        out += "# " + s.name + '\n';
        for (const block& b : s.blocks) {
            out += '\n';
            for (const source_line& l : b.lines) out += l.text + '\n';
        }
    }
    return out;
}

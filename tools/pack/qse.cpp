// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "tools/pack/qse.h"

#include <cstring>

#include "quiz/open_text.h"
#include "quiz/text_stream.h"

namespace {

// Text beyond max_line bytes is cut. strncpy writes no terminator when it fills its limit, so one
// is set before close_text changes the buffer in place.
void add_line(std::string& out, const std::string& text) {
    char buffer[max_line + 1];
    std::strncpy(buffer, text.c_str(), max_line);
    buffer[max_line] = '\0';
    close_text(buffer);
    out += buffer;
    out += "\r\n";
}

}  // namespace

// A stage's name follows its questions, on the separator line that ends the stage. The blocks have
// no marks of their own.
std::string make_qse(const pack& p) {
    std::string out;
    for (const stage& s : p.stages) {
        for (const block& b : s.blocks)
            for (const source_line& l : b.lines) add_line(out, l.text);
        add_line(out, "---- " + s.name);
    }
    return out;
}

bool read_qse(const char* path, pack& out, std::vector<problem>& notes) {
    text_stream in;
    in.open(path);
    if (!in.good()) return false;
    out = pack{};
    char buffer[max_line + 1];
    int number = 0;
    bool in_stage = false;
    block b;
    auto flush_block = [&] {
        if (b.lines.empty()) return;
        if (b.lines.size() < 5)
            notes.push_back({b.lines.front().number, true, "question block cut short by the end of the file"});
        out.stages.back().blocks.push_back(b);
        b = block{};
    };
    for (;;) {
        read_line(in, buffer);
        if (!in.good()) break;
        ++number;
        open_text(buffer);
        // A stage is opened by the first line after a separator, not by the separator itself, so a
        // complete file does not end with an empty extra stage.
        if (!in_stage) {
            out.stages.push_back({});
            in_stage = true;
        }
        std::string text = buffer;
        // Only between blocks does "----" end a stage; as one of a block's later lines it is plain
        // text.
        if (b.lines.empty() && text.compare(0, 4, "----") == 0) {
            stage& s = out.stages.back();
            s.name = text.substr(4);
            // Drops just the one space that make_qse writes after the dashes.
            if (!s.name.empty() && s.name[0] == ' ') s.name.erase(0, 1);
            s.title = {number, "# " + s.name};
            in_stage = false;
            continue;
        }
        if (text.empty())
            notes.push_back({number, true, "empty line: the source format cannot hold it"});
        b.lines.push_back({number, text});
        if (b.lines.size() == 5) flush_block();
    }
    if (in_stage) {
        // Only here can a block have fewer than five lines.
        flush_block();
        notes.push_back({number, true, "the file ends inside a stage, without its separator line"});
    }
    return true;
}

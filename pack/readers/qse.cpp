// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "pack/readers/qse.h"

#include "pack/readers/formats.h"

#include <cstring>

#include "pack/text/game_text.h"
#include "quiz/open_text.h"
#include "quiz/text_stream.h"

namespace {

// Converts between a pack and the game's question file, a run of scrambled lines in which blocks
// of five make up a stage and a separator line closes it. Writing passes each line through
// game_bytes and then close_text; reading undoes this with open_text and then utf8_of_game_bytes,
// so the two orders must stay mirrored. Detection opens lines in the same way until it meets a
// separator.
void add_line(std::string& out, const std::string& text) {
    char buffer[max_line + 1];
    std::strncpy(buffer, game_bytes(text).c_str(), max_line);
    // strncpy writes no terminator when the text fills max_line bytes; longer text is cut there,
    // counted in game bytes rather than characters.
    buffer[max_line] = '\0';
    close_text(buffer);
    out += buffer;
    out += "\r\n";
}

}  // namespace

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
    // Moves the gathered lines into the last stage, which must already exist. A short block is
    // noted but still kept.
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
        // A stage is begun by the first line after a separator, not by the separator itself, so a
        // file that ends properly gets no empty stage at its end.
        if (!in_stage) {
            out.stages.push_back({});
            in_stage = true;
        }
        std::string text = utf8_of_game_bytes(buffer);
        // A separator counts only between blocks: with one to four lines gathered, a line starting
        // with "----" is part of the question.
        if (b.lines.empty() && text.compare(0, 4, "----") == 0) {
            stage& s = out.stages.back();
            s.name = text.substr(4);
            if (!s.name.empty() && s.name[0] == ' ') s.name.erase(0, 1);
            s.title = {number, "# " + s.name};
            in_stage = false;
            continue;
        }
        // The empty line is noted yet still added, since dropping it would shift every later line
        // of the block and the blocks after it.
        if (text.empty())
            notes.push_back({number, true, "empty line: the source format cannot hold it"});
        b.lines.push_back({number, text});
        if (b.lines.size() == 5) flush_block();
    }
    if (in_stage) {
        flush_block();
        notes.push_back({number, true, "the file ends inside a stage, without its separator line"});
    }
    return true;
}

namespace {

int looks_like_qse(std::string_view bytes) {
    // Its lines end in CR LF, and some line read as the game reads it closes a stage.
    std::size_t at = 0;
    for (int n = 0; n < 2000 && at < bytes.size(); ++n) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) break;
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        // The size still includes the CR, so max_line + 1 here leaves at most max_line bytes, and
        // the terminator fits in buffer.
        if (line.empty() || line.back() != '\r' || line.size() > max_line + 1) return 0;
        char buffer[max_line + 1];
        line.remove_suffix(1);
        line.copy(buffer, line.size());
        buffer[line.size()] = '\0';
        open_text(buffer);
        if (std::strncmp(buffer, "---- ", 5) == 0) return certain;
    }
    return 0;
}

bool read_qse_file(const std::string& path, pack& out, std::vector<problem>& notes) {
    return read_qse(path.c_str(), out, notes);
}

}  // namespace

// Read from its file as the game reads it, not from bytes.
extern const format_info qse_format{.name = "qse", .title = "the game's question file",
                                    .extensions = {"qse", ".qse"}, .looks_like = looks_like_qse,
                                    .read_file = read_qse_file, .ours = true};

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The pack tool in the browser, a module of its own that the page loads only
// for a pack: the page puts the file in the module's current directory under
// its own name and calls pack_read, which tells what `marvolan-pack check`
// tells of it into "report", every finding into "findings.jsonl" (as
// `--report` writes them) and, when it can be played, writes the game's
// question file "qse" beside it, as `marvolan-pack build` would, and the
// language of its questions into "lang" (a BCP 47 tag; empty when unknown),
// which the page gives a screen reader.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "pack/readers/formats.h"
#include "pack/readers/qse.h"
#include "pack/report.h"
#include "pack/text/language.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"

// 0: playable, 1: errors in the pack, 2: the file could not be read.
extern "C" EMSCRIPTEN_KEEPALIVE int pack_read(const char* name) {
    std::remove("qse");
    std::remove("lang");
    headless::backend hb;
    platform::install(&hb);
    reading r;
    r.input = name;
    r.report_file = "findings.jsonl";
    input in;
    if (int code = prepare(r, in)) return code;
    std::FILE* out = std::fopen("report", "w");
    if (!out) return 2;
    bool errors = report(r, in, out, out);
    std::fclose(out);
    if (errors) return 1;
    // In the module's memory a plain write is whole.
    std::string qse = make_qse(in.p);
    std::FILE* f = std::fopen("qse", "wb");
    if (!f) return 2;
    bool written = std::fwrite(qse.data(), 1, qse.size(), f) == qse.size();
    if (std::fclose(f) != 0 || !written) return 2;
    std::string lang = pack_language(in.p);
    std::FILE* l = std::fopen("lang", "w");
    if (!l) return 2;
    written = std::fwrite(lang.data(), 1, lang.size(), l) == lang.size();
    return std::fclose(l) == 0 && written ? 0 : 2;
}

// What a file picker offers: the extensions of every format the tool reads,
// and .txt, which it reads as the content says (".gift,.aiken,...,.txt").
extern "C" EMSCRIPTEN_KEEPALIVE const char* pack_accept() {
    static std::string accept;
    if (!accept.empty()) return accept.c_str();
    for (format f : all_formats()) {
        if (!f->read && !f->read_file) continue;
        for (std::string_view e : f->extensions) {
            std::string item = std::string(e) + ",";
            if (e.starts_with('.') && ("," + accept).find("," + item) == std::string::npos) accept += item;
        }
    }
    accept += ".txt";
    return accept.c_str();
}

int main() { return 0; }

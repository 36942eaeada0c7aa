// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack's importers, every format of its table (Open Trivia DB in
// each of its encodings). The first byte picks the format (its low four bits
// the format's place among the readers, the next three the encoding, the top
// one the stages), the rest is the file. What is imported is game text, and exports and builds without harm;
// telling a file's format by its content takes any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "pack/checks/check.h"
#include "pack/readers/formats.h"
#include "pack/readers/qse.h"
#include "pack/text/game_text.h"

namespace pack_import_fuzz {

int one_input(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<problem> problems;
    pack p;
    sniff_format(bytes);
    // Every format the tool imports, picked by the first byte (our own source has a target of its own).
    std::vector<format> readers;
    for (format f : all_formats())
        if (f->read && !f->ours) readers.push_back(f);
    static const char* const encodings[] = {"auto", "html", "url3986", "legacy", "base64"};
    import_options o;
    o.name = "fuzz";
    o.encoding = encodings[((data[0] >> 4) & 7) % 5];
    o.stages = data[0] & 0x80 ? "category" : "difficulty";
    read_pack(bytes, readers[(data[0] & 0x0F) % readers.size()], o, p, problems);
    for (const stage& s : p.stages)
        for (const block& b : s.blocks)
            for (const source_line& l : b.lines)
                for (std::size_t at = 0; at < l.text.size();)
                    if (!game_character(next_code_point(l.text, at)))
                        fuzz_support::broken("imported text the fonts cannot draw");
    std::vector<problem> notes;
    for (format f : all_formats())
        if (f->write) export_pack(p, f, notes);
    std::vector<problem> checks;
    check_structure(p, checks);
    check_content(p, checks);
    make_qse(p);
    return 0;
}

}  // namespace pack_import_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return pack_import_fuzz::one_input(data, size);
}
#endif

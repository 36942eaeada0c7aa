// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack's source reader, its checks, and the question file it makes:
// a pack without errors comes back from its question file, and from its own
// canonical source, as it went in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "pack/checks/check.h"
#include "pack/model.h"
#include "pack/readers/qse.h"
#include "pack/readers/source.h"
#include "pack/text/game_text.h"

namespace pack_source_fuzz {

// Parses the input bytes once and holds that pack up as the reference for two separate trips, one
// through a file on disk and one through text in memory. same_blocks compares how lines are
// grouped into stages and blocks, and their texts; names are compared apart from it, and only
// after the trip through qse. The checks decide how much is demanded: a pack with an error still
// goes through every conversion, but its contents are not compared.
bool same_blocks(const pack& a, const pack& b) {
    if (a.stages.size() != b.stages.size()) return false;
    for (std::size_t s = 0; s < a.stages.size(); ++s) {
        const auto &x = a.stages[s].blocks, &y = b.stages[s].blocks;
        if (x.size() != y.size()) return false;
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (x[k].lines.size() != y[k].lines.size()) return false;
            for (std::size_t l = 0; l < x[k].lines.size(); ++l)
                if (x[k].lines[l].text != y[k].lines[l].text) return false;
        }
    }
    return true;
}

// The loop has no step of its own, so it relies on next_code_point moving `at` forward. An empty
// string counts as printable.
bool printable(const std::string& s) {
    for (std::size_t at = 0; at < s.size();)
        if (!game_character(next_code_point(s, at))) return false;
    return true;
}

int one_input(const std::uint8_t* data, std::size_t size) {
    fuzz_support::enter_own_directory();
    std::vector<problem> problems;
    const pack p = read_source(std::string(reinterpret_cast<const char*>(data), size), problems);
    std::vector<problem> errors;
    check_structure(p, errors);
    check_content(p, errors);
    bool clean = true;
    // Warnings leave the pack clean. Only the two checks count here; what read_source put in
    // `problems` does not.
    for (const problem& e : errors) clean = clean && e.warning;

    const std::string qse = make_qse(p);
    fuzz_support::write_file("qse", reinterpret_cast<const std::uint8_t*>(qse.data()), qse.size());
    pack back;
    std::vector<problem> notes;
    // Not tied to `clean`: even a pack with errors must give a file that read_qse accepts.
    if (!read_qse("qse", back, notes)) fuzz_support::broken("the question file made cannot be read");
    if (clean && !same_blocks(p, back)) fuzz_support::broken("a clean pack changed on its way through qse");
    // Using p's index on back.stages relies on same_blocks having found equal stage counts just
    // above.
    if (clean)
        for (std::size_t s = 0; s < p.stages.size(); ++s)
            if (printable(p.stages[s].name) && p.stages[s].name != back.stages[s].name)
                fuzz_support::broken("a stage's name changed on its way through qse");

    std::vector<problem> again;
    const pack canonical = read_source(write_source(p), again);
    if (clean && !same_blocks(p, canonical)) fuzz_support::broken("a clean pack changed on its way through its source");
    return 0;
}

}  // namespace pack_source_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return pack_source_fuzz::one_input(data, size);
}
#endif

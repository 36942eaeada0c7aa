// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack's readers of ZIP containers, fed their XML parts: the input
// is the parts, split at NUL bytes, in the order the container's list names
// them; they are zipped here, so that the archive's checksums hold and the
// fuzzing goes into the XML. The first byte picks the container: a workbook,
// a Word document, an OpenDocument text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/zip_parts.h"
#include "pack/checks/check.h"
#include "pack/readers/formats.h"
#include "pack/readers/qse.h"

namespace pack_container_fuzz {

struct container {
    const char* format;
    std::vector<const char*> parts;                          // fuzzed
    std::vector<std::pair<const char*, const char*>> fixed;  // as every such file has them, first
};

const std::vector<container>& containers() {
    static const std::vector<container> list = {
        {"xlsx", {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"}, {}},
        {"docx", {"word/document.xml", "word/styles.xml", "word/numbering.xml"}, {}},
        {"odt", {"content.xml", "styles.xml"}, {{"mimetype", "application/vnd.oasis.opendocument.text"}}},
    };
    return list;
}

int one_input(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const container& c = containers()[data[0] % containers().size()];
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::pair<std::string, std::string>> parts;
    for (const auto& [name, bytes] : c.fixed) parts.emplace_back(name, bytes);
    for (const char* name : c.parts) {
        std::size_t end = rest.find('\0');
        parts.emplace_back(name, std::string(rest.substr(0, end)));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    const std::string archive = zip_parts::stored_zip(parts);
    import_options o;
    o.name = "fuzz";
    pack p;
    std::vector<problem> problems;
    read_pack(archive, format_by_name(c.format), o, p, problems);
    std::vector<problem> checks;
    check_structure(p, checks);
    check_content(p, checks);
    make_qse(p);
    return 0;
}

}  // namespace pack_container_fuzz

#ifndef MARVOLAN_FUZZ_NO_MAIN
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return pack_container_fuzz::one_input(data, size);
}
#endif

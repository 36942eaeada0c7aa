/*
 * Works out which format a question pack is in and hands its bytes to the matching importer or
 * exporter. One constant table ties each format to its command-line name and its title, and the
 * lookups in both directions scan it. A caller finds the format by name, by file name or, when
 * that says nothing, from the content with sniff_format. The bytes from read_bytes then go with
 * that format into read_pack.
 */
#include "tools/pack/formats.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/pack/aiken.h"
#include "tools/pack/csv.h"
#include "tools/pack/gift.h"
#include "tools/pack/opentdb.h"

namespace {

struct named_format {
    const char* name;
    const char* title;
    format f;
};

// A new format needs a row here as well as its enum value: without one, format_by_name cannot find
// it and the two reverse lookups give "?".
constexpr named_format names[] = {{"marvolan", "our source format", format::marvolan},
                                  {"qse", "the game's question file", format::qse},
                                  {"gift", "GIFT", format::gift},
                                  {"aiken", "Aiken", format::aiken},
                                  {"opentdb", "Open Trivia DB", format::opentdb},
                                  {"csv", "CSV", format::csv}};

}  // namespace

bool format_by_name(const std::string& name, format& out) {
    for (const named_format& n : names)
        if (name == n.name) {
            out = n.f;
            return true;
        }
    return false;
}

const char* format_name(format f) {
    for (const named_format& n : names)
        if (n.f == f) return n.name;
    return "?";
}

const char* format_title(format f) {
    for (const named_format& n : names)
        if (n.f == f) return n.title;
    return "?";
}

bool format_of_file(const std::string& path, format& out) {
    std::filesystem::path p(path);
    std::string ext = p.extension().string();
    // Lowercased so that Quiz.GIFT counts as GIFT; the bare name qse is still compared exactly. A
    // file called just ".csv" has no extension for std::filesystem, so it gives false and leaves
    // `out` alone.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (p.filename() == "qse" || ext == ".qse") out = format::qse;
    else if (ext == ".gift") out = format::gift;
    else if (ext == ".aiken") out = format::aiken;
    else if (ext == ".json") out = format::opentdb;
    else if (ext == ".csv") out = format::csv;
    else return false;
    return true;
}

format sniff_format(std::string_view bytes) {
    std::vector<std::string_view> lines = split_lines(bytes);
    // One line can vote twice: "::T:: Q {=a" counts for its title and again for its answer brace,
    // so gift becomes 2.
    int gift = 0, aiken = 0, choices = 0;
    std::string_view first;
    for (std::string_view raw : lines) {
        std::string_view l = trimmed(raw);
        if (l.empty()) continue;
        if (first.empty()) first = l;
        if (l.substr(0, 2) == "//") continue;
        if (l.substr(0, 10) == "$CATEGORY:" || l.substr(0, 2) == "::") ++gift;
        if (l.find("{=") != std::string_view::npos || l.find("{~") != std::string_view::npos || l.back() == '{' ||
            (l.front() == '}' && l.size() == 1))
            ++gift;
        std::string head(l.substr(0, 7));
        for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (head == "ANSWER:") ++aiken;
        if (l.size() >= 3 && std::isalpha(static_cast<unsigned char>(l[0])) && (l[1] == '.' || l[1] == ')') &&
            l[2] == ' ')
            ++choices;
    }
    if (!first.empty() && (first.front() == '[' || first.front() == '{')) return format::opentdb;
    // One question with choices A to D and an ANSWER line gives aiken 1, choices 4 and gift 0,
    // hence Aiken.
    if (aiken > 0 && choices >= aiken && aiken >= gift) return format::aiken;
    // A first line starting with "# " raises the bar to three GIFT votes, so one or two stray
    // braces leave the text in the source format.
    if (gift > 0 && (first.substr(0, 2) != "# " || gift > 2)) return format::gift;
    return format::marvolan;
}

read_result read_bytes(const std::string& path, std::string& out) {
    if (path == "-") {
        std::ostringstream s;
        s << std::cin.rdbuf();
        out = s.str();
        // A stream has no size to ask for beforehand, so the limit is tested after reading.
        return out.size() > largest_file ? read_result::too_large : read_result::read;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return read_result::unreadable;
    if (std::filesystem::file_size(path, ec) > largest_file) return read_result::too_large;
    std::ifstream in(path, std::ios::binary);
    if (!in) return read_result::unreadable;
    std::stringstream s;
    s << in.rdbuf();
    if (in.bad()) return read_result::unreadable;
    out = s.str();
    return read_result::read;
}

void read_pack(const std::string& bytes, format f, const import_options& options, pack& out,
               std::vector<problem>& problems) {
    switch (f) {
    case format::marvolan: out = read_source(bytes, problems); break;
    case format::gift: out = import_gift(bytes, problems); break;
    case format::aiken: out = import_aiken(bytes, options.name, problems); break;
    case format::opentdb: out = import_opentdb(bytes, options, problems); break;
    case format::csv: out = import_csv(bytes, options.name, problems); break;
    // Nothing is read for qse: `out` keeps what it held.
    case format::qse: break;
    }
}

std::string export_pack(const pack& p, format f, std::vector<problem>& notes) {
    switch (f) {
    case format::gift: return export_gift(p);
    case format::aiken: return export_aiken(p, notes);
    case format::csv: return export_csv(p);
    default: return write_source(p);
    }
}

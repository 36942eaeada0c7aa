#include "tools/pack/formats.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/pack/aiken.h"
#include "tools/pack/csv.h"
#include "tools/pack/gift.h"
#include "tools/pack/opentdb.h"
#include "tools/pack/qse.h"

namespace {

struct named_format {
    const char* name;
    format f;
};

constexpr named_format names[] = {{"marvolan", format::marvolan}, {"qse", format::qse},         {"gift", format::gift},
                                  {"aiken", format::aiken},       {"opentdb", format::opentdb}, {"csv", format::csv}};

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

format format_of_file(const std::string& path) {
    std::filesystem::path p(path);
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (p.filename() == "qse" || ext == ".qse") return format::qse;
    if (ext == ".gift") return format::gift;
    if (ext == ".aiken") return format::aiken;
    if (ext == ".json") return format::opentdb;
    if (ext == ".csv") return format::csv;
    return format::marvolan;
}

read_result read_pack(const std::string& path, format f, const import_options& options, pack& out,
                      std::vector<problem>& problems) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return read_result::unreadable;
    if (std::filesystem::file_size(path, ec) > largest_file) return read_result::too_large;
    if (f == format::qse) return read_qse(path.c_str(), out, problems) ? read_result::read : read_result::unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return read_result::unreadable;
    std::stringstream s;
    s << in.rdbuf();
    if (in.bad()) return read_result::unreadable;
    std::string bytes = s.str();
    switch (f) {
    case format::marvolan: out = read_source(bytes, problems); break;
    case format::gift: out = import_gift(bytes, problems); break;
    case format::aiken: out = import_aiken(bytes, problems); break;
    case format::opentdb: out = import_opentdb(bytes, options, problems); break;
    case format::csv: out = import_csv(bytes, problems); break;
    case format::qse: break;
    }
    if (f != format::marvolan) {
        std::size_t questions = 0;
        for (const stage& st : out.stages) questions += st.blocks.size();
        if (questions == 0)
            problems.push_back({1, false, std::string("no question in the file read as ") + format_name(f)});
    }
    return read_result::read;
}

bool reading_failed(format f, const std::vector<problem>& problems) {
    if (f == format::marvolan || f == format::qse) return false;
    return std::any_of(problems.begin(), problems.end(), [](const problem& p) { return !p.warning; });
}

std::string export_pack(const pack& p, format f, std::vector<problem>& notes) {
    switch (f) {
    case format::gift: return export_gift(p);
    case format::aiken: return export_aiken(p, notes);
    case format::csv: return export_csv(p);
    default: return write_source(p);
    }
}

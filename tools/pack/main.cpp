// marvolan-pack: makes the game's question file from its source and checks it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "tools/pack/check.h"
#include "tools/pack/qse.h"
#include "tools/pack/source.h"

namespace {

const char* const usage_text =
    "usage: marvolan-pack build SOURCE -o QSE\n"
    "       marvolan-pack unpack QSE [-o SOURCE]\n"
    "       marvolan-pack check SOURCE\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "marvolan-pack: %s\n%s", why.c_str(), usage_text);
    return 2;
}

bool slurp(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

bool spill(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return !out.fail();
}

void print(const std::string& file, std::vector<problem>& problems, std::FILE* to) {
    std::stable_sort(problems.begin(), problems.end(),
                     [](const problem& a, const problem& b) { return a.line < b.line; });
    for (const problem& p : problems)
        std::fprintf(to, "%s:%d: %s: %s\n", file.c_str(), p.line, p.warning ? "warning" : "error", p.text.c_str());
}

int count(const std::vector<problem>& problems, bool warning) {
    return static_cast<int>(
        std::count_if(problems.begin(), problems.end(), [&](const problem& p) { return p.warning == warning; }));
}

int build(const std::string& source_path, const std::string& qse_path) {
    std::string bytes;
    if (!slurp(source_path, bytes)) return usage("cannot read " + source_path);
    std::vector<problem> ignored, problems;
    pack p = read_source(bytes, ignored);
    check_structure(p, problems);
    if (!problems.empty()) {
        print(source_path, problems, stderr);
        std::fprintf(stderr, "%s: not built: %zu errors\n", source_path.c_str(), problems.size());
        return 1;
    }
    if (!spill(qse_path, make_qse(p))) {
        std::fprintf(stderr, "marvolan-pack: cannot write %s\n", qse_path.c_str());
        return 1;
    }
    return 0;
}

int unpack(const std::string& qse_path, const std::string& source_path) {
    pack p;
    std::vector<problem> notes;
    if (!read_qse(qse_path.c_str(), p, notes)) return usage("cannot read " + qse_path);
    print(qse_path, notes, stderr);
    std::string text = write_source(p);
    if (source_path.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    if (!spill(source_path, text)) {
        std::fprintf(stderr, "marvolan-pack: cannot write %s\n", source_path.c_str());
        return 1;
    }
    return 0;
}

int check(const std::string& source_path) {
    std::string bytes;
    if (!slurp(source_path, bytes)) return usage("cannot read " + source_path);
    std::vector<problem> problems;
    pack p = read_source(bytes, problems);
    check_structure(p, problems);
    check_content(p, problems);
    {
        // The windows' own layout, on a screen nobody sees.
        headless::backend hb;
        platform::install(&hb);
        screen s;
        check_layout(p, problems);
    }
    print(source_path, problems, stdout);
    std::size_t questions = 0;
    for (const stage& s : p.stages) questions += s.blocks.size();
    int errors = count(problems, false), warnings = count(problems, true);
    std::printf("%s: %zu stages, %zu questions: %d errors, %d warnings\n", source_path.c_str(), p.stages.size(),
                questions, errors, warnings);
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage("no command");
    std::string command = args[0], input, output;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size()) return usage("-o needs a file name");
            output = args[++i];
        } else if (input.empty()) {
            input = args[i];
        } else {
            return usage("too many file names");
        }
    }
    if (input.empty()) return usage("no input file");
    if (command == "build") {
        if (output.empty()) return usage("build needs -o QSE");
        return build(input, output);
    }
    if (command == "unpack") return unpack(input, output);
    if (command == "check") {
        if (!output.empty()) return usage("check takes no -o");
        return check(input);
    }
    return usage("unknown command '" + command + "'");
}

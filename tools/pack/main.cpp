// marvolan-pack: makes the game's question file from its source or from the
// formats quiz authors use, checks it, previews it and writes it back out.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/sound_level.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "tools/pack/check.h"
#include "tools/pack/formats.h"
#include "tools/pack/preview.h"
#include "tools/pack/qse.h"
#include "tools/pack/source.h"

namespace {

const char* const usage_text =
    "usage: marvolan-pack build FILE -o QSE\n"
    "       marvolan-pack import FILE [-o SOURCE]\n"
    "       marvolan-pack export FILE --to gift|aiken|csv [-o OUTPUT]\n"
    "       marvolan-pack unpack QSE [-o SOURCE]\n"
    "       marvolan-pack check FILE\n"
    "       marvolan-pack preview FILE --out DIR\n"
    "FILE is read by its extension (.gift, .aiken, .json for Open Trivia DB, .csv,\n"
    "a file called qse; else our source format) or as --from says:\n"
    "  --from marvolan|qse|gift|aiken|opentdb|csv\n"
    "  --stages difficulty|category            Open Trivia DB stages (difficulty)\n"
    "  --encoding auto|html|url3986|legacy|base64   Open Trivia DB texts (auto)\n";

// Exit code 2 means the command could not be carried out, 1 that the pack has errors, 0 success.
// usage is for a wrong command line and adds the help text; cannot is for files and directories
// that fail.
int usage(const std::string& why) {
    std::fprintf(stderr, "marvolan-pack: %s\n%s", why.c_str(), usage_text);
    return 2;
}

int cannot(const std::string& why) {
    std::fprintf(stderr, "marvolan-pack: %s\n", why.c_str());
    return 2;
}

// Binary mode keeps the line ends as they are in `bytes`. The file is closed before the test
// because buffered bytes may be written only then, and a full disk would otherwise go unnoticed.
bool spill(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return !out.fail();
}

// The sort is stable, so problems at the same place stay in the order they were found.
void sort_by_line(std::vector<problem>& problems) {
    std::stable_sort(problems.begin(), problems.end(), [](const problem& a, const problem& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
}

// Sorts the caller's vector as a side effect. Lines look like "quiz.gift:12:5: error: ..."; a line
// or column of 0 is left out, as for a problem that belongs to no single place.
void print(const std::string& file, std::vector<problem>& problems, std::FILE* to) {
    sort_by_line(problems);
    for (const problem& p : problems) {
        std::fputs(file.c_str(), to);
        if (p.line > 0) std::fprintf(to, ":%d", p.line);
        if (p.line > 0 && p.column > 0) std::fprintf(to, ":%d", p.column);
        std::fprintf(to, ": %s: %s\n", p.warning ? "warning" : "error", p.text.c_str());
    }
}

int count(const std::vector<problem>& problems, bool warning) {
    return static_cast<int>(
        std::count_if(problems.begin(), problems.end(), [&](const problem& p) { return p.warning == warning; }));
}

std::string counted(int n, const char* word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

struct arguments {
    std::string command, input;
    std::map<std::string, std::string> options;  // "-o", "--from", ...

    bool has(const std::string& o) const { return options.count(o) > 0; }
    // Unlike the map's own operator, a missing option gives an empty string and inserts nothing.
    // write_out relies on this: no -o means standard output.
    std::string operator[](const std::string& o) const {
        auto at = options.find(o);
        return at == options.end() ? std::string() : at->second;
    }
};

// What a command works on. `problems` starts with those found in reading, and check and preview
// append their own.
struct input {
    format f = format::marvolan;
    pack p;
    std::vector<problem> problems;
};

// Reads the command's FILE; a result other than 0 is the exit code.
int read_input(const arguments& a, input& in) {
    in.f = format_of_file(a.input);
    // --from overrules the guess made from the file's name.
    if (a.has("--from") && !format_by_name(a["--from"], in.f)) return usage("unknown format '" + a["--from"] + "'");
    import_options o;
    if (a.has("--stages")) o.stages = a["--stages"];
    if (a.has("--encoding")) o.encoding = a["--encoding"];
    // Checked whatever the format is, so a mistyped value is refused even where the file is not
    // from Open Trivia DB.
    if (o.stages != "difficulty" && o.stages != "category") return usage("--stages is difficulty or category");
    if (o.encoding != "auto" && o.encoding != "html" && o.encoding != "url3986" && o.encoding != "legacy" &&
        o.encoding != "base64")
        return usage("--encoding is auto, html, url3986, legacy or base64");
    switch (read_pack(a.input, in.f, o, in.p, in.problems)) {
    case read_result::read: return 0;
    case read_result::unreadable: return cannot("cannot read " + a.input);
    case read_result::too_large:
        // The shift by 20 turns bytes into units of 1024 * 1024.
        return cannot(a.input + " is larger than the " + std::to_string(largest_file >> 20) + " MB a pack may be");
    }
    return 0;
}

// What keeps a pack from being built, imported or exported: errors in reading
// a file of another format, then what the game would misread. Our own source
// is built whatever its layout, as it always was.
bool refused(const std::string& file, input& in, const char* what) {
    std::vector<problem> shown;
    // For our own format the reading problems are not shown or counted here; `check` is the
    // command that prints them.
    if (in.f != format::marvolan) shown = in.problems;
    std::vector<problem> structure;
    check_structure(in.p, structure);
    // Counted before the two lists are joined, so the sum holds each error once. Warnings are
    // printed but do not refuse the pack.
    int errors = count(shown, false) + count(structure, false);
    shown.insert(shown.end(), structure.begin(), structure.end());
    print(file, shown, stderr);
    if (errors == 0 && !reading_failed(in.f, in.problems)) return false;
    std::fprintf(stderr, "%s: not %s: %s\n", file.c_str(), what, counted(errors, "error").c_str());
    return true;
}

// Problems of the commands that end here go to stderr, so standard output carries the pack alone
// and can be piped.
int write_out(const std::string& path, const std::string& bytes) {
    if (path.empty()) {
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    return spill(path, bytes) ? 0 : cannot("cannot write " + path);
}

int build(const arguments& a) {
    input in;
    // A code other than 0 has already been explained on stderr and is passed on as the exit code.
    if (int code = read_input(a, in)) return code;
    if (refused(a.input, in, "built")) return 1;
    // main's table makes -o compulsory for build, so unlike import it has no way to standard
    // output.
    return spill(a["-o"], make_qse(in.p)) ? 0 : cannot("cannot write " + a["-o"]);
}

int import(const arguments& a) {
    input in;
    if (int code = read_input(a, in)) return code;
    if (refused(a.input, in, "imported")) return 1;
    return write_out(a["-o"], write_source(in.p));
}

int export_to(const arguments& a) {
    format to;
    // More formats can be read than exported, so a known name is not enough. This comes before
    // reading: a bad --to fails without touching the input.
    if (!format_by_name(a["--to"], to) || (to != format::gift && to != format::aiken && to != format::csv))
        return usage("--to is gift, aiken or csv");
    input in;
    if (int code = read_input(a, in)) return code;
    if (refused(a.input, in, "exported")) return 1;
    std::vector<problem> notes;
    std::string bytes = export_pack(in.p, to, notes);
    // Notes from the export are shown but do not change the exit code.
    print(a.input, notes, stderr);
    return write_out(a["-o"], bytes);
}

int unpack(const arguments& a) {
    pack p;
    std::vector<problem> notes;
    // Goes straight to read_qse, so there is no format to choose and no structure check. Its notes
    // are all warnings: a damaged file is unpacked as far as it can be read.
    if (!read_qse(a.input.c_str(), p, notes)) return cannot("cannot read " + a.input);
    print(a.input, notes, stderr);
    return write_out(a["-o"], write_source(p));
}

// Everything check looks for but the layout, which needs the screen.
void find_problems(input& in) {
    check_structure(in.p, in.problems);
    check_content(in.p, in.problems);
}

std::string summary(const std::string& file, const pack& p, const std::vector<problem>& problems) {
    std::size_t questions = 0;
    for (const stage& s : p.stages) questions += s.blocks.size();
    return file + ": " + std::to_string(p.stages.size()) + " stages, " + std::to_string(questions) +
           " questions: " + counted(count(problems, false), "error") + ", " + counted(count(problems, true), "warning");
}

int check(const arguments& a) {
    input in;
    if (int code = read_input(a, in)) return code;
    find_problems(in);
    {
        // The windows' own layout, on a screen nobody sees.
        headless::backend hb;
        platform::install(&hb);
        screen s;
        check_layout(in.p, in.problems);
    }
    // Here the problems are the result asked for, so they go to standard output, unlike those of
    // build or export.
    print(a.input, in.problems, stdout);
    std::printf("%s\n", summary(a.input, in.p, in.problems).c_str());
    // Warnings alone still give 0, so a script can use the exit code to let a pack pass.
    return count(in.problems, false) > 0 ? 1 : 0;
}

// Follows Linux's link to the running program, so it works from whatever directory the tool was
// started. Empty if the link cannot be read.
std::string own_directory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

int preview(const arguments& a) {
    input in;
    if (int code = read_input(a, in)) return code;
    std::string dir = a["--out"];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The result of making the directory is not used; what counts is that one is there, be it new
    // or old.
    if (!std::filesystem::is_directory(dir, ec)) return cannot("cannot make the directory " + dir);
    // Pictures of an earlier preview would stand beside this one's.
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // Matches q, digits, .png and nothing else. In "q12.png" the first non-digit after the q
        // is at 3, which is 7 - 4; in "quiz.png" it is at 1, not 4, so that file stays.
        if (name.size() > 5 && name[0] == 'q' && name.compare(name.size() - 4, 4, ".png") == 0 &&
            name.find_first_not_of("0123456789", 1) == name.size() - 4)
            stale.push_back(entry.path());
    }
    // Removal waits until the listing is done, since deleting entries during a directory walk may
    // disturb it.
    for (const std::filesystem::path& p : stale) std::filesystem::remove(p, ec);
    find_problems(in);

    headless::backend hb;
    platform::install(&hb);
    // The sprites live in the program's directory, beside this tool.
    std::filesystem::path here = std::filesystem::current_path(ec);
    std::string sprites = own_directory();
    if (!std::filesystem::exists(sprites + "/go.bmp", ec))
        std::fprintf(stderr, "marvolan-pack: warning: no sprites in %s: the pictures are drawn without them\n",
                     sprites.c_str());
    // load_resource_set finds its files through the current directory. Going back at once matters:
    // a relative --out would otherwise name a place inside the program's directory.
    std::filesystem::current_path(sprites, ec);
    load_resource_set();
    std::filesystem::current_path(here, ec);
    sound_level = 0;
    // Kept apart from in.problems because write_preview takes the two lists separately; they are
    // joined only for the printed report.
    std::vector<problem> layout;
    std::string error;
    bool written;
    {
        // The inner block ends the screen's life before release_resource_set frees the sprites.
        screen s;
        check_layout(in.p, layout);
        written = write_preview(in.p, a.input, in.problems, layout, dir, error);
    }
    release_resource_set();
    // Tested only after the release, so the resources are given back on failure too.
    if (!written) return cannot(error);
    std::vector<problem> all = in.problems;
    all.insert(all.end(), layout.begin(), layout.end());
    print(a.input, all, stdout);
    std::printf("%s\n", summary(a.input, in.p, all).c_str());
    return count(all, false) > 0 ? 1 : 0;
}

// One row of main's table. A required option must also stand in `allowed`, as main checks against
// that list first.
struct command_spec {
    const char* name;
    int (*run)(const arguments&);
    std::vector<std::string> allowed;  // options it takes
    std::vector<std::string> required;
};

const std::vector<std::string> reading = {"--from", "--stages", "--encoding"};

std::vector<std::string> with_reading(std::vector<std::string> v) {
    v.insert(v.end(), reading.begin(), reading.end());
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    const command_spec commands[] = {
        {"build", build, with_reading({"-o"}), {"-o"}},
        {"import", import, with_reading({"-o"}), {}},
        {"export", export_to, with_reading({"-o", "--to"}), {"--to"}},
        {"unpack", unpack, {"-o"}, {}},
        {"check", check, reading, {}},
        {"preview", preview, with_reading({"--out"}), {"--out"}},
    };
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage("no command");
    arguments a;
    a.command = args[0];
    // Each option takes exactly one value, whatever it looks like: in "-o --to" the value is
    // "--to". A lone "-" is too short to be an option and counts as the file name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& s = args[i];
        if (s.size() > 1 && s[0] == '-') {
            if (i + 1 >= args.size()) return usage(s + " needs a value");
            if (a.has(s)) return usage(s + " given twice");
            a.options[s] = args[++i];
        } else if (a.input.empty()) {
            a.input = s;
        } else {
            return usage("too many file names");
        }
    }
    for (const command_spec& c : commands) {
        if (a.command != c.name) continue;
        if (a.input.empty()) return usage("no input file");
        // Options are judged only now, when the command is known, because each command accepts its
        // own set.
        for (const auto& [option, value] : a.options)
            if (std::find(c.allowed.begin(), c.allowed.end(), option) == c.allowed.end())
                return usage(a.command + " takes no " + option);
        for (const std::string& option : c.required)
            if (!a.has(option)) return usage(a.command + " needs " + option);
        return c.run(a);
    }
    return usage("unknown command '" + a.command + "'");
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack: makes the game's question file from its source or from the
// formats quiz authors use, checks it, previews it, plays it and writes it
// back out.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/strings.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/sound_level.h"
#include "pack/checks/check.h"
#include "pack/checks/findings.h"
#include "pack/checks/playable.h"
#include "pack/model.h"
#include "pack/output.h"
#include "pack/paths.h"
#include "pack/preview.h"
#include "pack/publish.h"
#include "pack/readers/formats.h"
#include "pack/readers/qse.h"
#include "pack/readers/source.h"
#include "pack/report.h"
#include "pack/text/game_text.h"
#include "pack/text/language.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/os.h"
#include "quiz/question_bank.h"

namespace fs = std::filesystem;

namespace {

// Runs the pack tool from the command line to its exit code. The options of every subcommand land
// in one shared struct; main parses them, reads and checks the pack into an `input`, and hands
// that to the command chosen. Unpacking leaves before this common reading, and preview goes on in
// spite of errors, while the commands that write or play a pack stop at the first report of an
// error. Findings of those commands go to standard error, so that standard output can carry the
// result. Playing builds a passing directory, runs the game there and removes it afterwards.
std::string listed(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    return out;
}


// An empty path, the value of an option not given, means standard output. The result is the exit
// code, with failures told through cannot().
int write_out(const std::string& path, const std::string& bytes) {
    std::string error;
    return write_whole(path.empty() ? "-" : path, bytes, error) ? 0 : cannot(error);
}

// Follows the link Linux keeps to the running program, so the answer depends neither on the
// current directory nor on how the tool was called. It is empty when the link cannot be read.
std::string own_directory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : utf8_string(exe.parent_path());
}

// Where a directory to play in may be made, in order: beside the game (so
// the window's program can be linked rather than copied) unless it is a
// package's (marked `installed`, as the game knows it: the system's, even to
// root), the temporary folder, the user's runtime folder, the user's cache
// (made when missing).
struct play_base {
    std::string path;
    // Set for the user's cache alone: the other bases are tried as they stand, and only this one
    // is created with its parents.
    bool make = false;
};

std::vector<play_base> play_bases(const std::string& game) {
    std::vector<play_base> bases;
    std::error_code ec;
    // The base is the parent of the game's directory, so the play directory becomes its sibling,
    // normally on the same file system, as a hard link needs.
    if (!fs::exists(utf8_path(game) / "installed", ec)) bases.push_back({utf8_string(utf8_path(game).parent_path())});
    // A variable that is unset or holds a relative path counts as missing: "/run/user/1000" is
    // taken, "run" is not.
    auto from = [](const char* name) {
        std::string v = os::environment(name);
        return utf8_path(v).is_absolute() ? v : std::string();
    };
    if (std::string tmp = os::temporary_directory(); !tmp.empty()) bases.push_back({tmp});
    if (std::string run = from("XDG_RUNTIME_DIR"); !run.empty()) bases.push_back({run});
    // XDG_CACHE_HOME goes first; with HOME at "/home/me" and no such variable, the base is
    // "/home/me/.cache".
    std::string cache = from("XDG_CACHE_HOME");
    if (cache.empty() && !from("HOME").empty()) cache = from("HOME") + "/.cache";
    if (!cache.empty()) bases.push_back({cache, true});
    return bases;
}

// The game's directory made for one play of a pack: its sprites, tunes and
// help, the pack's question file, and no score table (the game starts its own).
std::string make_play_directory(const std::string& game, const std::string& qse_bytes, bool headless,
                                std::string& error) {
    std::string dir, tried;
    // The first base that takes a new directory ends the search. Each failure is kept with its
    // system error, so the message can name every place tried.
    for (const play_base& base : play_bases(game)) {
        std::error_code made;
        if (base.make) fs::create_directories(utf8_path(base.path), made);
        dir = os::make_directory_in(base.path, "marvolan-play-");
        if (!dir.empty()) break;
        tried += (tried.empty() ? "" : ", ") + base.path + " (" + std::strerror(errno) + ")";
    }
    if (dir.empty()) {
        error = "cannot make a directory to play in: tried " + tried + "; set TMPDIR to a folder that can be written";
        return "";
    }
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(utf8_path(game), ec)) {
        std::string ext = utf8_string(entry.path().extension());
        std::string file = utf8_string(entry.path().filename());
        // Only these files are taken over. A score table in the game's directory is not among
        // them, and the question file is written from the pack further down.
        if (ext == ".bmp" || ext == ".no1" || ext == ".no2" || file == "help.txt")
            fs::copy_file(entry.path(), utf8_path(dir + "/" + file), ec);
    }
    if (!headless) {
        // The game finds its files beside its own program.
        fs::create_hard_link(utf8_path(game + "/marvolan"), utf8_path(dir + "/marvolan"), ec);
        // A hard link cannot cross file systems, so a play directory in the temporary folder may
        // need a copy. The copy sets `ec` anew, so a failed link does not count once the copy
        // succeeds.
        if (ec) fs::copy_file(utf8_path(game + "/marvolan"), utf8_path(dir + "/marvolan"), ec);
    }
    std::string werror;
    // When `ec` is set the question file is not written at all, and `werror` stays empty; the
    // message then has no detail. Either way the half-filled directory is removed before
    // returning, since the caller gets no path to remove.
    if (ec || !write_whole(dir + "/qse", qse_bytes, werror)) {
        fs::remove_all(utf8_path(dir), ec);
        error = "cannot fill the directory to play in" + (werror.empty() ? "" : ": " + werror);
        return "";
    }
    return dir;
}

// Binds one subcommand's options to the shared `reading`. The parser keeps references to these
// fields, so `r` must outlive the parse. With `file_is_qse` only FILE is added, since a question
// file needs no format and no choice.
void add_reading(CLI::App* c, reading& r, bool file_is_qse = false) {
    c->add_option("FILE", r.input, file_is_qse ? "the question file, qse" : "the pack ('-' reads standard input)")
        ->required();
    if (file_is_qse) return;
    c->add_option("--from", r.from, "the pack's format: " + listed(format_names(false)))
        ->check(CLI::IsMember(format_names(false)));
    c->add_option("--map", r.map,
                  "the roles of a record's keys where the guess is wrong: question=KEY,choices=KEY,answer=KEY"
                  "[,stage=KEY] (JSON, YAML, XML, CSV)");
    c->add_option("--sheet", r.sheet, "the sheet of a workbook to read (the first without it)");
    c->add_option("--stages", r.stages, "Open Trivia DB stages: by difficulty (the default) or category")
        ->check(CLI::IsMember({"difficulty", "category"}));
    c->add_option("--encoding", r.encoding, "Open Trivia DB texts: auto (the default), html, url3986, legacy, base64")
        ->check(CLI::IsMember({"auto", "html", "url3986", "legacy", "base64"}));
    // The upper bound is the number of questions the game loads in a stage, so a chosen stage
    // always fits and never needs splitting.
    c->add_option("--per-stage", r.per_stage, "keep a reproducible choice of N questions of each stage")
        ->check(CLI::Range(1, max_questions));
    c->add_option("--seed", r.seed, "the seed of that choice (0)");
    c->add_flag("--strict", r.strict, "every warning is an error");
    c->add_flag("-q,--quiet", r.quiet, "tell errors only");
    c->add_flag("--all", r.all, "tell every finding, not 20 of a kind");
    c->add_flag("--notes", r.notes, "tell notes of style too (four answers unlike in form, answers reused)");
    c->add_option("--report", r.report_file, "write every finding to FILE, one JSON object a line");
}

std::string description() {
    std::string read;
    for (format f : all_formats()) {
        // Formats that can only be written are left out, and so is our own, which the text below
        // names separately.
        if (!f->read || f->ours) continue;
        std::string ext;
        for (std::string_view e : f->extensions) ext += (ext.empty() ? "" : " ") + std::string(e);
        // Pads names to ten columns: a name of four letters gets six spaces, one of ten or more
        // gets a single space.
        std::string name(f->name);
        read += "\n  " + name + std::string(name.size() < 10 ? 10 - name.size() : 1, ' ') + std::string(f->title) +
                (ext.empty() ? "" : " (" + ext + ")");
    }
    return "Makes, checks, previews and plays Marvolan's question packs.\n"
           "A pack is read in our source format or from (by --from name):" + read + "\n"
           "A file of another name (.txt, '-') is read as its content says. Of an imported pack every question\n"
           "that can be played is taken; the others are skipped, each with a warning at its line.\n"
           "Exit codes: 0 done (warnings allowed), 1 errors in the pack, 2 the tool could not run.";
}

// What the command line gives.
struct options {
    // One set of fields serves all subcommands. They can share `out` or `dir` because a run
    // accepts exactly one subcommand.
    reading r;
    std::string out, to, dir, script, shot, speaker_log, page, server;
    bool headless_run = false, mouse = false;
    long long time_of_day = 0, max_ticks = 0;
    std::vector<std::string> runner_args;
};

struct commands {
    // The CLI::App owns these, so the pointers hold only as long as it lives. After the parse,
    // parsed() on them tells which command was given.
    CLI::App *build, *import, *export_cmd, *unpack, *check, *preview, *play, *publish;
};

void add_play_options(CLI::App* play, options& o) {
    // Must be added before the others: needs("--headless") looks the option up by name at once and
    // throws if it is not there yet.
    play->add_flag("--headless", o.headless_run, "run the headless runner instead of the window (needs --script)");
    play->add_option("--script", o.script, "the runner's input events, one a line: TICK EVENT [ARGS]")
        ->needs("--headless")
        ->option_text("FILE");
    play->add_option("--shot-on-exit", o.shot, "the runner's last frame as a 640 x 480 PNG")
        ->needs("--headless")
        ->option_text("FILE");
    play->add_option("--speaker-log", o.speaker_log, "a line TICK FREQUENCY for every change of the speaker")
        ->needs("--headless")
        ->option_text("FILE");
    play->add_option("--time-of-day", o.time_of_day, "the clock the game's random numbers are seeded from")
        ->needs("--headless")
        ->check(CLI::NonNegativeNumber)
        ->option_text("SECONDS");
    play->add_flag("--mouse", o.mouse, "the runner has a mouse (default: none)")->needs("--headless");
    play->add_option("--max-ticks", o.max_ticks, "the runner stops with exit code 124 when its clock passes N")
        ->needs("--headless")
        ->check(CLI::PositiveNumber)
        ->option_text("N");
    play->add_option("RUNNER-OPTIONS", o.runner_args, "after '--': more options for the headless runner");
}

// Registers the subcommands and returns their handles. Both `app` and `o` must stay in place until
// the parse is over, as the options write straight into `o`.
commands add_commands(CLI::App& app, options& o) {
    commands c;
    c.build = app.add_subcommand("build", "build the game's question file (qse) from a pack");
    add_reading(c.build, o.r);
    c.build->add_option("-o", o.out, "the question file to write ('-': standard output)")->required();

    c.import = app.add_subcommand("import", "turn a pack into our source format");
    add_reading(c.import, o.r);
    c.import->add_option("-o", o.out, "the source to write (standard output without it)");

    c.export_cmd = app.add_subcommand("export", "write a pack as GIFT, Aiken or CSV");
    add_reading(c.export_cmd, o.r);
    c.export_cmd->add_option("--to", o.to, listed(format_names(true)))
        ->required()
        ->check(CLI::IsMember(format_names(true)));
    c.export_cmd->add_option("-o", o.out, "the file to write (standard output without it)");

    c.unpack = app.add_subcommand("unpack", "give back the source of a question file, exactly");
    add_reading(c.unpack, o.r, true);
    c.unpack->add_option("-o", o.out, "the source to write (standard output without it)");

    c.check = app.add_subcommand("check", "tell everything that keeps a pack from playing as meant");
    add_reading(c.check, o.r);

    c.preview = app.add_subcommand("preview", "draw every question as the game shows it, and a contact sheet");
    add_reading(c.preview, o.r);
    c.preview->add_option("--out", o.dir, "the directory for q001.png ... and index.html")->required();

    c.play = app.add_subcommand("play", "play a pack at once, in a directory of its own beside the game");
    add_reading(c.play, o.r);
    add_play_options(c.play, o);

    c.publish =
        app.add_subcommand("publish", "write a folder of static files: the browser's game with this pack as its own");
    add_reading(c.publish, o.r);
    c.publish->add_option("DIR", o.dir, "the folder to write, for any static web host")->required();
    c.publish->add_option("--page", o.page, "the browser build's folder (build-web/web); else web/ beside this tool");
    c.publish->add_option("--server", o.server,
                          "a class server's address (marvolan-server): the page posts each game of a class there");
    return c;
}

// Reads the question file directly, without the checks of the other commands, so a pack with
// errors in its questions can still be turned back into source. Findings go to standard error
// because the source may go to standard output.
int unpack_file(const options& o) {
    input in;
    if (!read_qse(o.r.input.c_str(), in.p, in.problems)) return cannot("cannot read " + o.r.input);
    print(o.r.input, in.problems, o.r.quiet, stderr);
    return write_out(o.out, write_source(in.p));
}

int preview_pack(const options& o, input& in) {
    // Errors do not stop the drawing, so that a faulty question can be seen; they only turn the
    // exit code into 1 at the end.
    bool errors = report(o.r, in, stdout);
    std::error_code ec;
    fs::create_directories(utf8_path(o.dir), ec);
    // The directory itself is tested rather than the result of making it, so one that was already
    // there will do.
    if (!fs::is_directory(utf8_path(o.dir), ec)) return cannot("cannot make the directory " + o.dir);
    // Takes the place of the backend installed in main. It must outlive the screen and the
    // resources used below.
    headless::backend hb;
    platform::install(&hb);
    // The sprites live in the program's directory, beside this tool.
    fs::path here = fs::current_path(ec);
    std::string sprites = own_directory();
    if (!fs::exists(utf8_path(sprites + "/go.bmp"), ec))
        std::fprintf(stderr, "marvolan-pack: warning: no sprites in %s: the pictures are drawn without them\n",
                     sprites.c_str());
    // The current directory is changed only for the loading. It is put back before write_preview
    // because `o.dir` may be relative to where the user called the tool.
    fs::current_path(utf8_path(sprites), ec);
    load_resource_set();
    fs::current_path(here, ec);
    sound_level = 0;
    std::vector<problem> layout;
    std::vector<problem> others;
    // Findings about text that does not fit its window are handed to the preview apart from the
    // rest.
    for (const problem& p : in.problems) (p.why == reason::does_not_fit ? layout : others).push_back(p);
    std::string error;
    bool written;
    {
        // The inner block closes the screen before the resource set is released.
        screen s;
        written = write_preview(in.p, shown_name(o.r.input), others, layout, o.dir, error);
    }
    release_resource_set();
    if (!written) return cannot(error);
    return errors ? 1 : 0;
}

// Needs the parsed subcommand as well as the options, because a value alone does not show whether
// it was given.
int play_pack(const options& o, const CLI::App* play, const input& in) {
    std::string game = own_directory();
    std::string program = game + (o.headless_run ? "/marvolan-headless" : "/marvolan");
    // Tested before the play directory is made, so a missing program leaves nothing to tidy up.
    if (std::error_code missing; !fs::is_regular_file(utf8_path(program), missing)) return cannot("no game to play with: " + program + " is missing");
    std::string error;
    std::string here = make_play_directory(game, make_qse(in.p), o.headless_run, error);
    if (here.empty()) return cannot(error);
    std::vector<std::string> args;
    std::error_code ec;
    if (o.headless_run) {
        args = {program, "--dir", here};
        // Paths are made absolute here, while the user's current directory still applies, so they
        // hold wherever the runner works. Options left empty are not passed on.
        for (auto [option, file] :
             {std::pair{"--script", &o.script}, {"--shot-on-exit", &o.shot}, {"--speaker-log", &o.speaker_log}})
            if (!file->empty()) args.insert(args.end(), {option, utf8_string(fs::absolute(utf8_path(*file), ec))});
        // count() is asked because 0 is a valid time of day and also the field's default.
        if (play->count("--time-of-day")) args.insert(args.end(), {"--time-of-day", std::to_string(o.time_of_day)});
        if (play->count("--max-ticks")) args.insert(args.end(), {"--max-ticks", std::to_string(o.max_ticks)});
        if (o.mouse) args.push_back("--mouse");
        args.insert(args.end(), o.runner_args.begin(), o.runner_args.end());
    } else {
        // The window's program is started from its link or copy in the play directory, since it
        // looks for its files beside itself.
        args = {here + "/marvolan"};
    }
    if (!o.r.quiet)
        std::fprintf(stderr, "marvolan-pack: playing %s in %s\n", shown_name(o.r.input).c_str(), here.c_str());
    int code = os::run_and_wait(args);
    // Waiting for the game comes first, as it reads from this directory. The removal precedes the
    // test of `code`, so it also happens when the program could not be started.
    fs::remove_all(utf8_path(here), ec);
    if (code < 0) return cannot("cannot start " + program);
    // The game's own exit code becomes the tool's, so the runner's 124 for passing --max-ticks
    // reaches the caller.
    return code;
}

// What a command that reads a pack does once it is read and found fit.
int write_pack(const options& o, const commands& c, const input& in) {
    if (c.build->parsed()) {
        // The language a screen reader reads the questions in, where the page plays them.
        if (std::string lang = pack_language(in.p); !lang.empty() && !o.r.quiet)
            std::fprintf(stderr, "%s: the questions are in %s (%s), by their words\n", shown_name(o.r.input).c_str(),
                         language_name(lang).c_str(), lang.c_str());
        return write_out(o.out, make_qse(in.p));
    }
    if (c.publish->parsed()) {
        // publish() gets the name of the input and not the pack already read, and by now standard
        // input has been used up.
        if (o.r.input == "-") return cannot("publish reads a file, not standard input");
        std::string error;
        if (!publish(o.r.input, o.page.empty() ? own_directory() + "/web" : o.page, o.dir, error, o.server))
            return cannot(error);
        return 0;
    }
    if (c.import->parsed()) return write_out(o.out, write_source(in.p));
    if (c.export_cmd->parsed()) {
        // The parser has already limited `--to` to the names of formats that can be written.
        format f = format_by_name(o.to);
        // What the export has to tell goes to standard error, apart from the exported bytes.
        std::vector<problem> notes;
        std::string bytes = export_pack(in.p, f, notes);
        print(shown_name(o.r.input), notes, o.r.quiet, stderr);
        return write_out(o.out, bytes);
    }
    // Only play is left: unpack, check and preview have returned in main before this function is
    // called.
    return play_pack(o, c.play, in);
}

}  // namespace

int main(int argc, char** raw_argv) {
    // UTF-8 arguments where the system hands over wide ones (Windows).
    std::vector<std::string> arguments = os::arguments(argc, raw_argv);
    std::vector<char*> argv_storage;
    // These pointers reach into the strings of `arguments`, which must stay unchanged until the
    // parse is done.
    for (std::string& a : arguments) argv_storage.push_back(a.data());
    argc = static_cast<int>(argv_storage.size());
    char** argv = argv_storage.data();
    CLI::App app(description(), "marvolan-pack");
    app.require_subcommand(1);
    // `version` must begin with "Version ": the pointer is moved past those eight characters, so
    // that "Version 1.2" would print as "marvolan-pack 1.2".
    app.set_version_flag("--version", std::string("marvolan-pack ") + (version + std::strlen("Version ")) + "\n" + licence);
    app.failure_message(CLI::FailureMessage::help);
    options o;
    commands c = add_commands(app, o);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // Help and version are thrown as kinds of ParseError, so their handlers must stand before
        // the general one, or asking for help would end with code 2.
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "marvolan-pack: %s\n", e.what());
        std::fprintf(stderr, "Run 'marvolan-pack --help' (or 'marvolan-pack COMMAND --help') for more.\n");
        // Not 1, which is kept for errors in the pack, so that a script can tell a wrong call from
        // a bad pack.
        return 2;
    }

    if (c.unpack->parsed()) return unpack_file(o);
    // Unscripted, the runner would wait on its virtual clock for input that never comes.
    if (o.headless_run && o.script.empty() &&
        std::find(o.runner_args.begin(), o.runner_args.end(), "--script") == o.runner_args.end())
        return cannot("play --headless needs --script FILE: the runner plays scripted input only "
                      "(TICK EVENT [ARGS] a line; see marvolan-headless --help)");

    input in;
    // Checking the layout needs a graphics backend, so one without a window is installed before
    // prepare(). It lives until main returns because the platform keeps using it.
    headless::backend layout_backend;
    platform::install(&layout_backend);
    if (int code = prepare(o.r, in)) return code;
    // For check the findings are the result itself, so they go to standard output.
    if (c.check->parsed()) return report(o.r, in, stdout) ? 1 : 0;
    if (c.preview->parsed()) return preview_pack(o, in);
    // Past this point the pack has no errors, which write_pack relies on. With --strict, warnings
    // stop it here too.
    if (report(o.r, in, stderr)) {
        std::fprintf(stderr, "%s: nothing written\n", shown_name(o.r.input).c_str());
        return 1;
    }
    return write_pack(o, c, in);
}

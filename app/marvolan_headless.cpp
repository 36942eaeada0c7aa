// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-headless: the program on the headless back end, driven by a script.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "platform/headless/player.h"
#include "platform/os.h"
#include "platform/recording.h"
#include "shell/entry.h"
#include "base/strings.h"

namespace {

// Null means there is nothing to finish. main sets it just before the program starts and clears it
// once the program has returned.
platform::backend* the_backend = nullptr;
// Empty when no copy exists. It is set before the copying starts, so a copy that fails half way is
// removed too.
std::filesystem::path replay_dir;  // the copy a recording plays in, removed at the end

// exit() ended the program: its code is not known here.
void finish_at_exit() {
    // Reached with a back end set only when exit() was called inside marvolan_main: the earlier
    // exits come before the pointer is set, and a normal return clears it. exit() does not unwind
    // main, so the back end objects there still exist.
    if (the_backend) the_backend->finish(-1);
    // Clearing the path after removal makes a further call skip the folder. That matters because
    // main both registers this function and calls it directly. Errors go into e and are dropped,
    // as nothing can be done about them at exit.
    if (!replay_dir.empty()) {
        std::error_code e;
        std::filesystem::remove_all(replay_dir, e);
        replay_dir.clear();
    }
}

const char* const usage_text =
    "usage: marvolan-headless [--dir DIR] [--script FILE] [--shot-on-exit FILE]\n"
    "         [--speaker-log FILE] [--time-of-day SECONDS] [--mouse] [--max-ticks N]\n"
    "         [--fail driver|init|small|triplex] [--record FILE]\n"
    "         [--replay FILE [--outcome FILE] [--replay-until TICK]] [-- PROGRAM-PARAMETERS...]\n"
    "       marvolan-headless --help | --version\n";

// Ends the process with code 2, so callers need no return path after it.
[[noreturn]] void usage(const char* why) {
    std::fprintf(stderr, "marvolan-headless: %s\n%s", why, usage_text);
    std::exit(2);
}

void help() {
    std::printf("%s\n"
                "Runs Marvolan on a virtual clock with scripted input, far faster than real time.\n"
                "Relative FILEs are taken from the current directory.\n"
                "\n"
                "  --dir DIR              the program's directory (default: the runner's own)\n"
                "  --script FILE          input events, one a line: TICK EVENT [ARGS]\n"
                "  --shot-on-exit FILE    the last frame as a 640 x 480 PNG\n"
                "  --speaker-log FILE     a line TICK FREQUENCY for every change of the speaker\n"
                "  --time-of-day SECONDS  the clock the random numbers are seeded from\n"
                "  --mouse                a mouse is present (default: none)\n"
                "  --max-ticks N          stop with exit code 124 when the clock passes N\n"
                "  --fail STEP            make that step of graphics start-up fail\n"
                "  --record FILE          write a recording of the run, which --replay plays again\n"
                "  --replay FILE          play a recording (of the window game, the browser or\n"
                "                         --record) in a copy of the program's directory with the\n"
                "                         recording's score table; exit code 125 when it does not\n"
                "                         end as the recording says, with the reason\n"
                "  --outcome FILE         with --replay: what the replay came to, one fact a line\n"
                "  --replay-until TICK    with --replay: stop when the clock reaches TICK (with\n"
                "                         --shot-on-exit, the frame of that moment)\n"
                "  --help, --version      this text, or the version, and exit\n"
                "\n"
                "Script events: key NAME, text STRING, click left|right, move DX DY, shot FILE, close.\n",
                usage_text);
}

long long number(const char* option, const char* text) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    // errno, cleared above, catches overflow. end == text catches text with no digits, and *end
    // catches a tail: "12x" stops at the x and is refused. Negatives are refused too, which leaves
    // -1 free in main to mean that --replay-until was not given.
    if (errno || !end || *end || end == text || v < 0) usage((std::string(option) + " needs a whole number").c_str());
    return v;
}

std::string own_directory() { return dos::directory_of(os::own_executable()); }

// The program changes into its own directory, so every file named on the
// command line or in the script is fixed to where the runner was started.
std::string from_start(const std::string& path) { return os::absolute(path); }

// A program directory that cannot be entered would leave the program in the
// current one, reading whatever files are there.
void check_directory(const std::string& dir) {
    // Zero means the directory can be entered; anything else is an errno value, which strerror
    // puts into words.
    if (int e = os::enterable_directory(dir)) {
        std::fprintf(stderr, "marvolan-headless: --dir %s: %s\n", dir.c_str(),
                     e == ENOTDIR ? "not a directory" : std::strerror(e));
        std::exit(2);
    }
}

// A fresh folder of its own under the system's temporary one.
std::filesystem::path fresh_folder() {
    namespace fs = std::filesystem;
    std::error_code e;
    fs::path base = fs::temp_directory_path(e);
    // With no temporary directory to be had, the folder goes under the current one.
    if (e) base = ".";
    std::random_device seed;
    // Two draws of the random device fill the high and low halves of a 64-bit seed, so that
    // runners started together are unlikely to pick the same names.
    std::mt19937_64 pick((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
    for (int tries = 0; tries < 100; ++tries) {
        fs::path p = base / ("marvolan-replay-" + recording::hex64(pick()).substr(0, 12));
        // create_directory returns false when the name is already there, so an existing folder is
        // never taken over; another name is tried instead, up to 100 times.
        if (fs::create_directory(p, e) && !e) return p;
    }
    // The empty path tells the caller that no folder could be made.
    return {};
}

// The program's directory copied (its data files, not its table) with the
// recording's table, so that the replay reads what the game read and writes
// nothing of the player's.
bool replay_copy(const std::string& from, const recording::tape& t, std::string& error) {
    namespace fs = std::filesystem;
    replay_dir = fresh_folder();
    if (replay_dir.empty()) {
        error = "cannot make a folder to replay in";
        return false;
    }
    std::error_code e;
    for (const fs::directory_entry& f : fs::directory_iterator(from, e)) {
        std::string name = f.path().filename().string();
        std::string kind = f.path().extension().string();
        // The player's own "scores" file matches none of these, so it stays out of the copy. The
        // names are compared case and all.
        bool data = name == "qse" || name == "help.txt" || kind == ".bmp" || kind == ".no1" || kind == ".no2";
        if (!data || !f.is_regular_file(e)) continue;
        fs::copy_file(f.path(), replay_dir / name, e);
        // Stops at the first failure, because the next call given e would overwrite it and the
        // error would be lost.
        if (e) break;
    }
    // A recording without a table leaves the folder with no scores file at all, rather than an
    // empty one.
    if (!e && t.has_table) {
        std::FILE* out = os::open_file((replay_dir / "scores").string(), "wb");
        bool ok = out && std::fwrite(t.table.data(), 1, t.table.size(), out) == t.table.size();
        // Buffered bytes may reach the disk only at the close, so its result counts as well.
        // fclose stands first in the condition so that the file is closed even after a short
        // write.
        if (out) ok = std::fclose(out) == 0 && ok;
        // Turned into an error code so that the lines below report it in the same way as a failed
        // copy.
        if (!ok) e = std::make_error_code(std::errc::io_error);
    }
    if (e) error = "cannot copy the program's directory: " + e.message();
    return !e;
}

bool read_whole(const char* path, std::string& text) {
    std::FILE* f = os::open_file(path, "rb");
    if (!f) return false;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

}  // namespace

int main(int argc, char** raw_argv) {
    os::binary_standard_streams();
    std::vector<std::string> arguments = os::arguments(argc, raw_argv);
    std::vector<char*> argv_storage;
    // The pointers lead into the strings of `arguments`, which must therefore stay unchanged and
    // alive for as long as argv is used.
    for (std::string& a : arguments) argv_storage.push_back(a.data());
    argc = static_cast<int>(argv_storage.size());
    char** argv = argv_storage.data();
    headless::options o;
    o.dir = own_directory();
    o.keep_speaker_changes = false;
    std::string record_file, replay_file, outcome_file;
    // -1 stands for not given, since 0 is a tick one may ask for.
    long long replay_until = -1;
    std::vector<char*> program_args = {const_cast<char*>("marvolan")};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference: taking a value moves the loop past it, so the value is not read
        // as an option in its turn.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usage((a + " needs a value").c_str());
            return argv[++i];
        };
        if (a == "--help") {
            help();
            return 0;
        } else if (a == "--version") {
            std::printf("marvolan-headless %s\n%s\n", version + std::strlen("Version "), licence);
            return 0;
        } else if (a == "--dir") {
            o.dir = value();
            check_directory(o.dir);
        } else if (a == "--script") {
            const char* path = value();
            std::string text;
            if (!read_whole(path, text)) usage((std::string("cannot read ") + path).c_str());
            std::string error;
            if (!headless::parse_script(text, o.script, error)) {
                std::fprintf(stderr, "marvolan-headless: %s: %s\n", path, error.c_str());
                return 2;
            }
        } else if (a == "--shot-on-exit") {
            o.shot_on_exit = from_start(value());
        } else if (a == "--speaker-log") {
            o.speaker_log = from_start(value());
        } else if (a == "--time-of-day") {
            o.time_of_day = number("--time-of-day", value());
        } else if (a == "--mouse") {
            o.mouse = true;
        } else if (a == "--max-ticks") {
            o.max_ticks = number("--max-ticks", value());
        } else if (a == "--fail") {
            std::string s = value();
            if (s == "driver") o.fail = platform::start_step::driver;
            else if (s == "init") o.fail = platform::start_step::init;
            else if (s == "small") o.fail = platform::start_step::small_font;
            else if (s == "triplex") o.fail = platform::start_step::triplex_font;
            else usage("--fail takes driver, init, small or triplex");
        } else if (a == "--record") {
            record_file = from_start(value());
        } else if (a == "--replay") {
            // Not fixed to the starting directory as the output files are, because it is read
            // below, before the program runs.
            replay_file = value();
        } else if (a == "--outcome") {
            outcome_file = from_start(value());
        } else if (a == "--replay-until") {
            replay_until = number("--replay-until", value());
        } else if (a == "--") {
            // Everything after the bare -- goes to the program, even words that look like the
            // runner's options. This uses up the arguments, so the outer loop ends too.
            for (++i; i < argc; ++i) program_args.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            usage(("unknown option " + a).c_str());
        } else {
            program_args.push_back(argv[i]);  // the program refuses these itself
        }
    }
    // Done after all the options are read, so the script's shot files are resolved wherever
    // --script stood on the command line.
    for (headless::event& e : o.script)
        if (e.kind == headless::event::shot) e.str = from_start(e.str);
    if ((!outcome_file.empty() || replay_until >= 0) && replay_file.empty())
        usage("--outcome and --replay-until go with --replay");
    if (!replay_file.empty() && !record_file.empty()) usage("--record and --replay do not go together");
    std::unique_ptr<headless::backend> b;
    if (!replay_file.empty()) {
        std::string text, error;
        recording::tape t;
        if (!recording::read_file(replay_file, text, recording::max_bytes)) {
            std::fprintf(stderr, "marvolan-headless: %s: cannot be read, or is longer than %u MB\n",
                         replay_file.c_str(), static_cast<unsigned>(recording::max_bytes >> 20));
            return 2;
        }
        if (!recording::parse(text, t, error)) {
            std::fprintf(stderr, "marvolan-headless: %s: %s\n", replay_file.c_str(), error.c_str());
            return 2;
        }
        // Checked before any folder is made. A replay against other questions could not follow the
        // recorded game, so it ends here with both digests shown.
        std::string pack = recording::file_digest(o.dir.empty() ? std::string("qse") : o.dir + "/qse");
        if (t.pack != pack) {
            std::fprintf(stderr,
                         "marvolan-headless: the recording is of another question file (%s), not of this one (%s)\n",
                         t.pack.empty() ? "none" : t.pack.c_str(), pack.empty() ? "none" : pack.c_str());
            return headless::replay_differs;
        }
        // Registered before the copy is made, so that the return below, on a failed copy, also
        // removes the folder. the_backend is still null then, and only the folder is dealt with.
        std::atexit(finish_at_exit);
        if (!replay_copy(o.dir.empty() ? std::string(".") : o.dir, t, error)) {
            std::fprintf(stderr, "marvolan-headless: %s\n", error.c_str());
            return 2;
        }
        // From here the program's directory is the copy. o and t are moved away in the next step
        // and must not be read after it.
        o.dir = replay_dir.string();
        auto p = std::make_unique<headless::player>(std::move(o), std::move(t));
        p->outcome_file = outcome_file;
        p->until = replay_until;
        b = std::move(p);
    } else {
        b = std::make_unique<headless::backend>(std::move(o));
    }
    // Declared after b and so destroyed before it, as the recorder is built on *b.
    std::unique_ptr<recording::recorder> rec;
    // The outermost back end: the recorder when there is one, otherwise the headless back end or
    // player itself. The program and the finishing code both go through it.
    platform::backend* top = b.get();
    if (!record_file.empty()) {
        rec = std::make_unique<recording::recorder>(*b);
        rec->file = record_file;
        top = rec.get();
    }
    the_backend = top;
    platform::install(top);
    // Covers the runs without --replay, which did not pass the registration above.
    std::atexit(finish_at_exit);
    // argv ends with a null pointer that argc does not count: the name, two parameters and the
    // null make four entries and an argc of 3.
    program_args.push_back(nullptr);
    int code = marvolan_main(static_cast<int>(program_args.size()) - 1, program_args.data());
    top->finish(code);
    // b and rec are destroyed when main returns, before the exit handlers run, so the handler must
    // not find a pointer to them.
    the_backend = nullptr;
    // With the pointer null this only removes the replay folder.
    finish_at_exit();
    return code;
}

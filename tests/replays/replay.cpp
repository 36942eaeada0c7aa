// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-replay: plays every stored script through the real headless runner
// and compares what came out with the outcome stored beside it.
//
//   marvolan-replay --game DIR --replays DIR [--record] [--keep DIR]
//                   [--runner COMMAND] [--pack PROGRAM] [NAME...]
//
// --keep DIR keeps each replay's frames as DIR/NAME/*.png to look at.
// --runner COMMAND starts the runner in the copy in place of
// ./marvolan-headless, a shell command ("wine ./marvolan-headless.exe");
// --pack PROGRAM builds the packs in place of DIR/marvolan-pack.
//
// Each NAME.script runs in a fresh copy of the program's directory DIR. Lines
// of the script that start with "#!" set the copy up before the run (the
// runner itself reads them as comments):
//   #! pack FILE          the question file, built from the pack source FILE
//   #! file FILE DEST     FILE copied as DEST, byte for byte (damaged files)
//   #! remove DEST        DEST removed
//   #! option ARG...      more arguments for the runner (--mouse ...)
// FILE names are relative to the replays folder. Unless a script puts its
// own, the score table is default.scores.
//
// The outcome (NAME.expected) is text, one fact a line: the exit code, what
// the runner printed, a digest of the speaker log, a digest of the pixels of
// each frame the script shoots and of the last frame, and the final score
// file's bytes. Digests are 64-bit FNV-1a in hexadecimal; a frame's digest is
// over its 640 x 480 RGB bytes, row by row from the top, so that any program
// that has the pixels (the browser's canvas) can make the same one.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/png.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string fnv1a64(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 14695981039346656037ULL;
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ULL;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string digest(const std::string& bytes) {
    return fnv1a64(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// A line of bytes as readable text: printable ASCII as it is, the rest escaped.
std::string shown(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == '\\') out += "\\\\";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c >= 32 && c < 127) out += static_cast<char>(c);
        else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

// A file's bytes as lines "NAME: TEXT", each ending after its line feed.
void add_file(std::vector<std::string>& out, const std::string& name, const fs::path& p) {
    if (!fs::exists(p)) {
        out.push_back(name + " (none)");
        return;
    }
    std::string bytes = slurp(p);
    if (bytes.empty()) out.push_back(name + " (empty)");
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end + 1;
        out.push_back(name + ": " + shown(bytes.substr(start, end - start)));
        start = end;
    }
}

std::string frame_digest(const fs::path& p) {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    if (!fs::exists(p)) return "(none)";
    if (!png::read_rgb(p.string(), rgb, w, h) || w != 640 || h != 480) return "(unreadable)";
    return fnv1a64(rgb.data(), rgb.size());
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct replay_error {
    std::string why;
};

// Runs one script; gives the outcome's lines.
struct programs {
    std::string runner = "./marvolan-headless";
    fs::path pack;
};

std::vector<std::string> play(const fs::path& game, const fs::path& replays, const std::string& name,
                              const fs::path& work, const fs::path& keep, const programs& use) {
    fs::path script = replays / (name + ".script");
    std::string text = slurp(script);
    fs::remove_all(work);
    fs::create_directories(work);
    fs::path dir = work / "game";
    fs::create_directory(dir);
    for (const fs::directory_entry& e : fs::directory_iterator(game)) {
        if (!e.is_regular_file() || e.path().filename() == "scores") continue;
        fs::copy_file(e.path(), dir / e.path().filename());
        fs::permissions(dir / e.path().filename(), fs::status(e.path()).permissions());
    }
    fs::copy_file(replays / "default.scores", dir / "scores");

    std::vector<std::string> options, shots;
    for (const std::string& line : lines_of(text)) {
        std::vector<std::string> w = words_of(line);
        if (w.size() >= 3 && w[1] == "shot") shots.push_back(w[2]);
        if (w.empty() || w[0] != "#!") continue;
        if (w.size() == 3 && w[1] == "pack") {
            std::string cmd = quoted(use.pack.string()) + " build " +
                              quoted((replays / w[2]).string()) + " -o " + quoted((dir / "qse").string()) +
                              " >/dev/null 2>&1";
            if (std::system(cmd.c_str()) != 0) throw replay_error{"cannot build the pack " + w[2]};
        } else if (w.size() == 4 && w[1] == "file") {
            fs::remove(dir / w[3]);
            fs::copy_file(replays / w[2], dir / w[3]);
        } else if (w.size() == 3 && w[1] == "remove") {
            fs::remove(dir / w[2]);
        } else if (w.size() >= 2 && w[1] == "option") {
            options.insert(options.end(), w.begin() + 2, w.end());
        } else {
            throw replay_error{"a set-up line it does not know: " + line};
        }
    }

    std::string cmd = "cd " + quoted(dir.string()) + " && " + use.runner + " --script " +
                      quoted(fs::absolute(script).string()) + " --speaker-log ../speaker.log" +
                      " --shot-on-exit ../exit.png";
    for (const std::string& o : options) cmd += " " + quoted(o);
    cmd += " >../out.txt 2>../err.txt </dev/null";
    int status = std::system(cmd.c_str());
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

    std::vector<std::string> out;
    out.push_back("exit " + std::to_string(code));
    add_file(out, "stdout", work / "out.txt");
    add_file(out, "stderr", work / "err.txt");
    std::string log = slurp(work / "speaker.log");
    out.push_back("speaker " + std::to_string(std::count(log.begin(), log.end(), '\n')) + " changes " +
                  digest(log));
    for (const std::string& s : shots) out.push_back("frame " + s + " " + frame_digest(dir / s));
    out.push_back("frame at exit " + frame_digest(work / "exit.png"));
    add_file(out, "scores", dir / "scores");
    if (!keep.empty()) {
        fs::path to = keep / name;
        fs::remove_all(to);
        fs::create_directories(to);
        for (const std::string& s : shots)
            if (fs::exists(dir / s)) fs::copy_file(dir / s, to / fs::path(s).filename(), fs::copy_options::overwrite_existing);
        if (fs::exists(work / "exit.png")) fs::copy_file(work / "exit.png", to / "at_exit.png");
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path game, replays, keep;
    programs use;
    bool record = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--game" && i + 1 < argc) game = argv[++i];
        else if (a == "--replays" && i + 1 < argc) replays = argv[++i];
        else if (a == "--record") record = true;
        else if (a == "--keep" && i + 1 < argc) keep = fs::absolute(argv[++i]);
        else if (a == "--runner" && i + 1 < argc) use.runner = argv[++i];
        else if (a == "--pack" && i + 1 < argc) use.pack = fs::absolute(argv[++i]);
        else if (!a.empty() && a[0] != '-') names.push_back(a);
        else {
            std::fprintf(stderr, "usage: marvolan-replay --game DIR --replays DIR [--record] [--keep DIR]\n"
                                 "         [--runner COMMAND] [--pack PROGRAM] [NAME...]\n");
            return 2;
        }
    }
    if (game.empty() || replays.empty()) {
        std::fprintf(stderr, "marvolan-replay: --game and --replays are needed\n");
        return 2;
    }
    game = fs::absolute(game);
    replays = fs::absolute(replays);
    if (use.pack.empty()) use.pack = game / "marvolan-pack";
    if (names.empty()) {
        for (const fs::directory_entry& e : fs::directory_iterator(replays))
            if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
    }
    const char* tmp = std::getenv("TMPDIR");
    fs::path work = fs::path(tmp && *tmp ? tmp : "/tmp") / ("marvolan-replay-" + std::to_string(::getpid()));

    int failed = 0;
    for (const std::string& name : names) {
        std::vector<std::string> got;
        try {
            got = play(game, replays, name, work, keep, use);
        } catch (const replay_error& e) {
            std::printf("%s: %s\n", name.c_str(), e.why.c_str());
            ++failed;
            continue;
        } catch (const fs::filesystem_error& e) {
            std::printf("%s: %s\n", name.c_str(), e.what());
            ++failed;
            continue;
        }
        fs::path expected_path = replays / (name + ".expected");
        if (record) {
            std::ofstream(expected_path, std::ios::binary) << joined(got);
            std::printf("%s: recorded\n", name.c_str());
            continue;
        }
        if (!fs::exists(expected_path)) {
            std::printf("%s: no stored outcome %s (scripts/replays --record %s)\n", name.c_str(),
                        expected_path.filename().c_str(), name.c_str());
            ++failed;
            continue;
        }
        std::vector<std::string> want = lines_of(slurp(expected_path));
        std::size_t n = 0;
        while (n < want.size() && n < got.size() && want[n] == got[n]) ++n;
        if (n == want.size() && n == got.size()) {
            std::printf("%s: same\n", name.c_str());
            continue;
        }
        ++failed;
        std::printf("%s: first difference at line %zu of %s\n  stored: %s\n  now:    %s\n", name.c_str(), n + 1,
                    expected_path.filename().c_str(), n < want.size() ? want[n].c_str() : "(nothing)",
                    n < got.size() ? got[n].c_str() : "(nothing)");
    }
    fs::remove_all(work);
    if (failed) std::printf("%d of %zu replays differ\n", failed, names.size());
    return failed ? 1 : 0;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-server started by a test on a loopback port of its choosing, a
// published site for it, and real recordings of games of that site's pack.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run.h"

namespace fs = std::filesystem;

inline std::string sh_quoted(const fs::path& p) { return "'" + p.string() + "'"; }

struct server_process {
    pid_t pid = -1;
    std::string url, out;  // "http://127.0.0.1:PORT", and what it printed before listening
    int out_fd = -1;

    // Starts it; true once it listens. Its standard error goes to `log`.
    bool start(const std::vector<std::string>& args, const fs::path& log) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (err >= 0) dup2(err, 2);
            close(fds[0]);
            std::vector<char*> argv;
            std::string program = game_dir() + "/marvolan-server";
            argv.push_back(program.data());
            std::vector<std::string> copy = args;
            for (std::string& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        out_fd = fds[0];
        pollfd p{out_fd, POLLIN, 0};
        char c;
        std::string line;
        while (poll(&p, 1, 60000) == 1 && read(out_fd, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            out += line + "\n";
            if (line.rfind("listening ", 0) == 0) {
                url = line.substr(10);
                return true;
            }
            line.clear();
        }
        return false;
    }
    // The value printed after `label` on a line of its own.
    std::string printed(const std::string& label) const {
        std::size_t at = out.find(label);
        if (at == std::string::npos) return "";
        std::size_t end = out.find_first_of(" \n", at + label.size());
        return out.substr(at + label.size(), end - at - label.size());
    }
    // SIGTERM, or SIGKILL when `hard`; its exit status.
    int stop(bool hard = false) {
        if (pid <= 0) return -1;
        kill(pid, hard ? SIGKILL : SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        if (out_fd >= 0) close(out_fd);
        out_fd = -1;
        return status;
    }
    ~server_process() { stop(true); }
};

// A published site for `pack` (its page a stand-in: the server serves it as it is).
inline fs::path publish_site(const fs::path& work, const fs::path& pack) {
    fs::path page = work / "page", site = work / "site";
    fs::create_directories(page);
    std::ofstream(page / "index.html") << "<!doctype html><html><head><meta charset=\"utf-8\"><title>Marvolan</title>"
                                          "</head><body>the game</body></html>\n";
    for (const char* f : {"index.js", "pack.js", "packs.js"}) std::ofstream(page / f) << "// the page\n";
    std::ofstream(page / "manifest.webmanifest") << "{\"name\": \"Marvolan\"}\n";
    run(sh_quoted(fs::path(game_dir()) / "marvolan-pack") + " publish " + sh_quoted(pack) + " " + sh_quoted(site) +
        " --page " + sh_quoted(page) + " --quiet");
    return site;
}

// A game of `pack` played headless by `script` (seeded by `time_of_day`), recorded.
inline std::string recorded_game(const fs::path& work, const fs::path& pack, const fs::path& script, long time_of_day) {
    fs::path dir = work / ("game_" + std::to_string(time_of_day));
    fs::create_directories(dir);
    for (const fs::directory_entry& e : fs::directory_iterator(game_dir())) {
        std::string ext = e.path().extension().string(), name = e.path().filename().string();
        if (ext == ".bmp" || ext == ".no1" || ext == ".no2" || name == "help.txt" || name == "marvolan-headless")
            fs::copy_file(e.path(), dir / name, fs::copy_options::overwrite_existing);
    }
    fs::permissions(dir / "marvolan-headless", fs::perms::owner_all);
    fs::copy_file(fs::path(MARVOLAN_SOURCE_DIR) / "tests/replays/default.scores", dir / "scores",
                  fs::copy_options::overwrite_existing);
    run(sh_quoted(fs::path(game_dir()) / "marvolan-pack") + " build " + sh_quoted(pack) + " -o " +
        sh_quoted(dir / "qse") + " --quiet");
    fs::path rec = dir / "game.rec";
    run(sh_quoted(dir / "marvolan-headless") + " --script " + sh_quoted(script) + " --record " + sh_quoted(rec) +
        " --time-of-day " + std::to_string(time_of_day) + " --max-ticks 8000");
    return slurp(rec.string());
}

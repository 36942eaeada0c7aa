// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-class-load: the class server under load on loopback (a measure,
// not a test). Makes GAMES real recordings (headless games of a small pack,
// each of its own seed), starts marvolan-server on a loopback port, and has
// CLIENTS clients post them all; prints the throughput, the latency's median
// and 99th percentile and the replay's CPU time a game. With --kill it
// SIGKILLs the server halfway and starts it again on the same database, and
// then checks that every game it acknowledged is there.
//
//   marvolan-class-load [--games N] [--clients N] [--workers N] [--db WHERE] [--kill]
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {

// Runs a real server as a child process and measures it through its own HTTP interface. First a
// scratch directory gets a playable copy of the game and its pack, and maker threads shell out to
// the headless game for the recordings; then the site is published, the server started, and its
// address read from what it prints. Client threads take game numbers from one atomic counter and
// add their results under one mutex, while a second mutex guards the address, which changes when
// the server is started again. At the end each acknowledged digest is fetched back.
const fs::path game = MARVOLAN_GAME_DIR, source = MARVOLAN_SOURCE_DIR;

// A file that cannot be opened gives an empty string, so a game that left no recording becomes an
// empty one here.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The commands go through the shell, where the quotes keep a path with spaces one word; the path
// itself must hold no single quote.
std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

// The child's process number and what was parsed from its output. Both ways to end it wait for the
// process, so it is gone when they return.
struct server {
    pid_t pid = -1;
    std::string url, code, teacher;
    // Blocks until the server has printed its listening line or closed its output. If the program
    // cannot be run, the child exits with 127, the pipe ends, no address is found and the result
    // is false.
    bool start(const std::vector<std::string>& args, const fs::path& log) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            // Opened for appending, so that a second start keeps the messages of the first in the
            // same log.
            std::FILE* err = std::fopen(log.c_str(), "a");
            if (err) dup2(fileno(err), 2);
            std::vector<std::string> a = args;
            std::string program = (game / "marvolan-server").string();
            // execv wants writable char pointers, so they point into the local copies, which stay
            // in place until the call.
            std::vector<char*> argv = {program.data()};
            for (std::string& s : a) argv.push_back(s.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            // _exit, not exit: the child must not run the parent's exit handlers or flush its
            // copied stdio buffers.
            _exit(127);
        }
        // With the parent's write end left open, the read below would never see the end of the
        // output when the child dies.
        close(fds[1]);
        std::string out;
        char c;
        // One byte at a time, up to the newline after "listening ", so that the address is
        // complete. The class code and the teacher's path must have been printed by then.
        while (read(fds[0], &c, 1) == 1) {
            out += c;
            if (out.find("listening ") != std::string::npos && out.back() == '\n') break;
        }
        close(fds[0]);
        // The text from the label to the next space or newline: with "?class=ab12 " in the output,
        // the label "?class=" gives "ab12". A label that is not there gives an empty string.
        auto after = [&](const std::string& label) {
            std::size_t at = out.find(label);
            if (at == std::string::npos) return std::string();
            std::size_t end = out.find_first_of(" \n", at + label.size());
            return out.substr(at + label.size(), end - at - label.size());
        };
        url = after("listening ");
        code = after("?class=");
        teacher = "/teacher/" + after("/teacher/");
        return !url.empty();
    }
    // SIGKILL cannot be caught, so the server gets no chance to finish or close its work: what
    // survives is what it had already stored.
    void kill_hard() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    void stop() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
};

}  // namespace

// Returns 2 for bad arguments, 1 when a step it checks fails, a game was refused or an
// acknowledged one is missing, and otherwise 0. Posts without an answer are printed but do not
// change the result.
int main(int argc, char** argv) {
    // hardware_concurrency may return 0 when it does not know, and one thread halves to 0; max
    // makes both 1.
    int games = 2000, clients = 200, workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
    std::string db;
    bool kill_halfway = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that lacks its value, as a last "--games", matches no branch here and ends in
        // the usage message.
        if (a == "--games" && i + 1 < argc) games = std::stoi(argv[++i]);
        else if (a == "--clients" && i + 1 < argc) clients = std::stoi(argv[++i]);
        else if (a == "--workers" && i + 1 < argc) workers = std::stoi(argv[++i]);
        else if (a == "--db" && i + 1 < argc) db = argv[++i];
        else if (a == "--kill") kill_halfway = true;
        else {
            std::fprintf(stderr, "usage: marvolan-class-load [--games N] [--clients N] [--workers N] [--db WHERE] [--kill]\n");
            return 2;
        }
    }
    // The process number in the name keeps runs apart; copy_file fails on a file that already
    // exists.
    fs::path work = fs::temp_directory_path() / ("marvolan-class-load-" + std::to_string(getpid()));
    fs::create_directories(work / "game");
    fs::path pack = source / "tests/replays/four_stages.txt";
    for (const fs::directory_entry& e : fs::directory_iterator(game)) {
        std::string ext = e.path().extension().string(), name = e.path().filename().string();
        if (ext == ".bmp" || ext == ".no1" || ext == ".no2" || name == "help.txt" || name == "marvolan-headless")
            fs::copy_file(e.path(), work / "game" / name);
    }
    fs::copy_file(source / "tests/replays/default.scores", work / "game/scores");
    std::system((q(game / "marvolan-pack") + " build " + q(pack) + " -o " + q(work / "game/qse") + " --quiet").c_str());

    // The recordings, each a game of its own seed.
    std::vector<std::string> recordings(static_cast<std::size_t>(games));
    // Each fetch hands out one number, and each maker stops at its first number past the end. The
    // vector has its full size beforehand, so the makers write separate elements without a lock.
    std::atomic<int> next{0};
    auto t0 = clock_type::now();
    std::vector<std::thread> makers;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency() / 2); ++t)
        makers.emplace_back([&] {
            for (int i; (i = next++) < games;) {
                fs::path rec = work / ("g" + std::to_string(i) + ".rec");
                // The time of day differs from game to game (1000, 1001, ...) while the script
                // stays the same; it is what makes the recordings differ.
                std::string cmd = "cd " + q(work) + " && " + q(work / "game/marvolan-headless") + " --script " +
                                  q(source / "tests/replays/game_won.script") + " --record " + q(rec) +
                                  " --time-of-day " + std::to_string(1000 + i) + " --max-ticks 8000 >/dev/null 2>&1";
                std::system(cmd.c_str());
                recordings[static_cast<std::size_t>(i)] = slurp(rec);
                fs::remove(rec);
            }
        });
    for (std::thread& t : makers) t.join();
    std::printf("%d recordings made in %.1f s (%zu bytes the first)\n", games,
                std::chrono::duration<double>(clock_type::now() - t0).count(), recordings[0].size());

    fs::path site = work / "site", page = work / "page";
    fs::create_directories(page);
    // A minimal page, enough to publish with. The temporary streams close at the end of their
    // statements, so the files are complete before the command below reads them.
    std::ofstream(page / "index.html") << "<!doctype html><html><head><meta charset=\"utf-8\"></head></html>\n";
    for (const char* f : {"index.js", "pack.js", "packs.js"}) std::ofstream(page / f) << "//\n";
    std::ofstream(page / "manifest.webmanifest") << "{}\n";
    std::system((q(game / "marvolan-pack") + " publish " + q(pack) + " " + q(site) + " --page " + q(page) + " --quiet").c_str());
    // Port 0 lets the system choose a free port, which is why the address is read back. The high
    // post limit keeps the clients from being throttled, so that the server's own speed is
    // measured.
    std::vector<std::string> args = {"--site", site.string(), "--data", (work / "data").string(), "--listen", "127.0.0.1:0",
                                     "--class", "Load", "--posts-per-minute", "100000", "--workers",
                                     std::to_string(workers)};
    if (!db.empty()) args.insert(args.end(), {"--db", db});
    server s;
    if (!s.start(args, work / "server.log")) {
        std::fprintf(stderr, "the server did not start: %s\n", slurp(work / "server.log").c_str());
        return 1;
    }

    // Guards the two vectors, the CPU sum and the counts of refused and failed posts.
    std::mutex lock;
    std::vector<double> latencies;
    std::vector<std::string> acknowledged;
    double cpu = 0;
    int refused = 0, failed = 0;
    std::atomic<int> sent{0};
    std::atomic<bool> killing{false};
    std::string url = s.url;
    std::mutex url_lock;
    auto started = clock_type::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&] {
            for (int i; (i = sent++) < games;) {
                // The address is copied anew for each post, so that clients move to the new port
                // after a restart. Posts made between the kill and the new address still go to the
                // old one and count as cut off; no game is sent twice.
                std::string base;
                {
                    std::lock_guard<std::mutex> g(url_lock);
                    base = url;
                }
                // A new client for each post: the latency includes making the connection.
                httplib::Client client(base.c_str());
                // The answer carries the replay's CPU time, so it comes after the replay; with
                // many clients a post can wait long for its turn.
                client.set_read_timeout(120, 0);
                auto t = clock_type::now();
                auto r = client.Post(("/api/classes/" + s.code + "/games?name=s" + std::to_string(i % 500)).c_str(),
                                     recordings[static_cast<std::size_t>(i)], "text/plain");
                // Taken before the lock, so that waiting for other clients' bookkeeping is not
                // counted.
                double ms = std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
                std::lock_guard<std::mutex> g(lock);
                if (r && r->status == 200) {
                    nlohmann::json j = nlohmann::json::parse(r->body, nullptr, false);
                    latencies.push_back(ms);
                    acknowledged.push_back(j["digest"].get<std::string>());
                    cpu += j["replay_cpu_seconds"].get<double>();
                } else if (r) {
                    if (++refused <= 3) std::fprintf(stderr, "refused: %d %s\n", r->status, r->body.c_str());
                } else {
                    // The server was killed under it: not acknowledged.
                    if (++failed <= 3 && !kill_halfway)
                        std::fprintf(stderr, "no answer: %s\n", httplib::to_string(r.error()).c_str());
                }
            }
        });
    // `sent` counts posts begun, not answered, so the kill comes while posts are under way. The
    // same arguments bring the server back on the same data.
    if (kill_halfway) {
        while (sent < games / 2) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.kill_hard();
        server again;
        if (!again.start(args, work / "server.log")) {
            std::fprintf(stderr, "the server did not start again\n");
            return 1;
        }
        std::lock_guard<std::mutex> g(url_lock);
        url = again.url;
        // Now stop() ends the new process. The class code and the teacher's path stay those of the
        // first start, so the server must have kept them in its database.
        s.pid = again.pid;
    }
    for (std::thread& t : threads) t.join();
    double seconds = std::chrono::duration<double>(clock_type::now() - started).count();
    std::sort(latencies.begin(), latencies.end());
    // The index is cut down to a whole number: of 2000 latencies, 0.99 * 1999 = 1979.01 takes
    // element 1979. No latencies give 0.
    auto at = [&](double p) { return latencies.empty() ? 0.0 : latencies[static_cast<std::size_t>(p * (latencies.size() - 1))]; };
    std::printf("%d clients, %d games, %d replay workers, %s: %.1f games/s; latency p50 %.0f ms, p99 %.0f ms; "
                "replay CPU %.1f ms a game; %zu acknowledged, %d refused, %d cut off\n",
                clients, games, workers, db.empty() ? "SQLite" : "PostgreSQL", static_cast<double>(latencies.size()) / seconds,
                at(0.5), at(0.99), latencies.empty() ? 0.0 : cpu * 1000 / latencies.size(), acknowledged.size(), refused, failed);
    // Every acknowledged game is in the table, whatever happened to the server.
    httplib::Client check(url.c_str());
    int lost = 0;
    // The clients have been joined, so nothing else uses the address now. No answer counts as
    // lost, just as a status other than 200 does.
    for (const std::string& d : acknowledged) {
        auto r = check.Get((s.teacher + "/recordings/" + d).c_str());
        if (!r || r->status != 200) ++lost;
    }
    std::printf("acknowledged games missing afterwards: %d\n", lost);
    // Waits for the server to end before its directory is removed.
    s.stop();
    fs::remove_all(work);
    return lost == 0 && refused == 0 ? 0 : 1;
}

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-server: a published pack's page and its class tables, every score
// in them a replay of the game that made it.
#include <httplib.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/strings.h"
#include "platform/dos.h"
#include "platform/os.h"
#include "platform/recording.h"
#include "server/class_server.h"
#include "server/questions.h"
#include "server/replayer.h"
#include "server/store.h"

namespace fs = std::filesystem;

namespace {

const char* const usage_text =
    "usage: marvolan-server --site DIR [--data DIR] [--db WHERE] [--listen HOST:PORT] [--public]\n"
    "         [--class TITLE]... [--workers N] [--posts-per-minute N] [--replay-seconds N]\n"
    "       marvolan-server --help | --version\n";

// Ends the process with code 2, so that callers can go on as if the value were good.
[[noreturn]] void usage(const std::string& why) {
    std::fprintf(stderr, "marvolan-server: %s\n%s", why.c_str(), usage_text);
    std::exit(2);
}

void help() {
    std::printf("%s\n"
                "Serves a pack's page, published with marvolan-pack publish, and keeps class tables: each\n"
                "game a student's page posts is replayed with the game's own code, and kept only when the\n"
                "replay ends with the score and table entry the game says it made.\n"
                "\n"
                "  --site DIR             the published folder (marvolan-pack publish PACK DIR --server URL)\n"
                "  --data DIR             where the server keeps its files (default /var/lib/marvolan)\n"
                "  --db WHERE             sqlite:FILE (default DATA/classes.db) or postgresql://...\n"
                "  --listen HOST:PORT     the address to listen at (default 127.0.0.1:8080)\n"
                "  --public               listen at an address other than loopback (put a TLS proxy in front)\n"
                "  --class TITLE          make a class of that title for the site's pack, or find it, and\n"
                "                         print its students' link and the teacher's secret link\n"
                "  --workers N            replays at a time (default: half the processors)\n"
                "  --posts-per-minute N   games one address may post in a minute (default 30)\n"
                "  --replay-seconds N     the CPU time a replay may take (default 20)\n"
                "  --help, --version      this text, or the version, and exit\n"
                "\n"
                "Logs go to standard error. The migrations in the program's directory (migrations/*.sql)\n"
                "are run at start.\n",
                usage_text);
}

long number(const std::string& option, const char* text, long lo, long hi) {
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text, &end, 10);
    // Refuses overflow, text without digits, anything after the number, and values outside lo to
    // hi, both of which are allowed themselves. "80a" stops at the a and is refused.
    if (errno || !end || *end || end == text || v < lo || v > hi)
        usage(option + " needs a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return v;
}

// Set only while main is serving, so a signal that comes after the server has stopped finds null
// and does nothing.
httplib::Server* running = nullptr;
void stop_serving(int) {
    // Makes listen_after_bind return in main, which then leaves in the ordinary way and runs its
    // destructors.
    if (running) running->stop();
}

// The pack's file the published page opens (its <meta name="marvolan-pack">).
std::string published_pack(const std::string& site, std::string& error) {
    std::string html;
    // At most 1 MiB of the page is read. Here and below an empty result means failure, with the
    // reason in `error`.
    if (!recording::read_file(site + "/index.html", html, 1u << 20)) {
        error = "no published page in " + site + " (marvolan-pack publish PACK " + site + ")";
        return "";
    }
    const std::string meta = "<meta name=\"marvolan-pack\" content=\"";
    // The tag is looked for as this exact text, so the order of its attributes and its spacing
    // must stay as the publishing tool writes them.
    std::size_t at = html.find(meta);
    if (at == std::string::npos) {
        error = site + "/index.html names no pack: publish it with marvolan-pack publish";
        return "";
    }
    std::size_t end = html.find('"', at + meta.size());
    std::string name = html.substr(at + meta.size(), end - at - meta.size());
    // Entities are not decoded here, so a name holding one would not match the file on disk. A
    // slash would lead out of the site folder's top level.
    for (const char* entity : {"&amp;", "&quot;", "&lt;", "&gt;"})
        if (name.find(entity) != std::string::npos || name.find('/') != std::string::npos) {
            error = "the published pack's name is not a plain file name";
            return "";
        }
    return site + "/" + name;
}

std::string shell_quoted(const std::string& s) {
    // Inside single quotes the shell takes everything literally except the quote itself, which has
    // to close the string, be escaped and open it again: it's becomes 'it'\''s'.
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The data the replays read: the program's own files, the pack's question file built by the pack tool.
bool prepare_game(const std::string& own, const std::string& pack_file, const std::string& data, server::site& s,
                  std::string& error) {
    std::error_code e;
    // Built under a name of this process's own and moved into place when complete, so a half-built
    // pack never stands under its final name.
    fs::path build = fs::path(data) / "packs" / ("building-" + std::to_string(::getpid()));
    // An earlier process with the same number may have left its folder behind.
    fs::remove_all(build, e);
    fs::create_directories(build, e);
    std::string qse = (build / "qse").string();
    // Two steps joined by &&: build the question file, then unpack that same file into source.txt,
    // whose text gives the stages below. Both send their output to standard error, because
    // standard output carries the class links and the listening line.
    std::string cmd = shell_quoted(own + "/marvolan-pack") + " build " + shell_quoted(pack_file) + " -o " + shell_quoted(qse) +
                      " --quiet >&2 && " + shell_quoted(own + "/marvolan-pack") + " unpack " + shell_quoted(qse) + " -o " +
                      shell_quoted((build / "source.txt").string()) + " >&2";
    // Nonzero when the shell cannot run or when either step fails.
    if (std::system(cmd.c_str()) != 0) {
        error = "the pack " + pack_file + " cannot be built";
        return false;
    }
    for (const fs::directory_entry& f : fs::directory_iterator(own, e)) {
        // The same kinds of file as the runner copies for a replay, but without qse: the one just
        // built from the pack must not be replaced by the program's own.
        std::string kind = f.path().extension().string(), name = f.path().filename().string();
        if (name == "help.txt" || kind == ".bmp" || kind == ".no1" || kind == ".no2")
            fs::copy_file(f.path(), build / name, fs::copy_options::overwrite_existing, e);
        if (e) break;
    }
    std::string source;
    recording::read_file((build / "source.txt").string(), source, 64u << 20);
    s.stages = server::read_pack_source(source);
    // The digest of the built file names the folder, so the same questions come to the same folder
    // at every start and changed ones get a new folder.
    s.pack = recording::file_digest(qse);
    fs::path final_dir = fs::path(data) / "packs" / s.pack;
    // A directory cannot be renamed onto one that has files in it, so the folder of an earlier
    // start goes first.
    fs::remove_all(final_dir, e);
    fs::rename(build, final_dir, e);
    if (e) {
        error = "cannot keep the pack in " + final_dir.string() + ": " + e.message();
        return false;
    }
    // Set only once the folder is in its final place.
    s.game_dir = final_dir.string();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string site, data = "/var/lib/marvolan", db, listen = "127.0.0.1:8080";
    bool public_address = false;
    std::vector<std::string> classes;
    // hardware_concurrency may return 0 when the number is not known, and one processor halves to
    // 0 as well; both give one worker. Eight processors give four.
    int workers = std::max(1u, std::thread::hardware_concurrency() / 2);
    int per_minute = 30, replay_seconds = 20;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        if (a == "--help") {
            help();
            return 0;
        } else if (a == "--version") {
            std::printf("marvolan-server %s\n%s\n", version + std::strlen("Version "), licence);
            return 0;
        } else if (a == "--site") site = value();
        else if (a == "--data") data = value();
        else if (a == "--db") db = value();
        else if (a == "--listen") listen = value();
        else if (a == "--public") public_address = true;
        else if (a == "--class") classes.push_back(value());
        else if (a == "--workers") workers = static_cast<int>(number(a, value(), 1, 256));
        else if (a == "--posts-per-minute") per_minute = static_cast<int>(number(a, value(), 1, 100000));
        else if (a == "--replay-seconds") replay_seconds = static_cast<int>(number(a, value(), 1, 3600));
        else usage("unknown option " + a);
    }
    if (site.empty()) usage("--site names the published folder");
    // The last colon, because an IPv6 address has colons of its own: [::1]:8080 splits into [::1]
    // and 8080.
    std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos) usage("--listen takes HOST:PORT");
    std::string host = listen.substr(0, colon);
    // Port 0 is allowed and lets the system choose a free one.
    int port = static_cast<int>(number("--listen", listen.c_str() + colon + 1, 0, 65535));
    // The brackets belong to the HOST:PORT notation, not to the address, so [::1] becomes ::1.
    // They are put back when the links are made.
    if (!host.empty() && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (!server::is_loopback(host) && !public_address) {
        std::fprintf(stderr,
                     "marvolan-server: %s is not a loopback address, and the students' names and the teacher's "
                     "secret link would cross the network in the clear. Keep the server on 127.0.0.1 and put a "
                     "TLS proxy in front of it (for nginx: a server block with ssl_certificate and "
                     "location / { proxy_pass http://127.0.0.1:%d; }), or pass --public to listen there anyway.\n",
                     host.c_str(), port);
        return 2;
    }

    std::error_code e;
    // Comes before the store is opened, since the default database file lies in this directory. A
    // directory that already exists is no error.
    fs::create_directories(data, e);
    if (e) {
        std::fprintf(stderr, "marvolan-server: cannot make %s: %s\n", data.c_str(), e.message().c_str());
        return 1;
    }
    std::string own = dos::directory_of(os::own_executable());
    std::string error;
    std::unique_ptr<server::store> store = server::open_store(db.empty() ? data + "/classes.db" : db, error);
    std::vector<std::pair<int, std::string>> migrations;
    // Each step runs only if the one before it succeeded, so `error` holds the reason of the one
    // that failed.
    if (!store || !server::read_migrations(own + "/migrations", migrations, error) || !store->migrate(migrations, error)) {
        std::fprintf(stderr, "marvolan-server: %s\n", error.c_str());
        return 1;
    }
    server::site pages;
    pages.folder = site;
    std::string pack_file = published_pack(site, error);
    // Fills in the rest of `pages`, which must be complete before the class server is made from
    // it.
    if (pack_file.empty() || !prepare_game(own, pack_file, data, pages, error)) {
        std::fprintf(stderr, "marvolan-server: %s\n", error.c_str());
        return 1;
    }
    server::replay_limits limits;
    limits.cpu_seconds = replay_seconds;
    // Ten seconds more than the CPU limit, 30 for the default 20, to leave room for a replay that
    // has to wait for a processor.
    limits.wall_seconds = replay_seconds + 10;
    // Replays are run by the marvolan-headless that lies beside this program.
    server::replayer replays(own + "/marvolan-headless", data + "/replays", workers, limits);
    server::class_server classes_server(*store, replays, pages);
    classes_server.posts.per_minute = per_minute;

    // Declared after the store, the replayer and the class server, and so destroyed before them.
    httplib::Server http;
    // Requests wait on replays: enough threads that reading the table never waits behind them.
    http.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<std::size_t>(std::max(16, workers * 4))); };
    classes_server.routes(http);
    // A request waits in the queue while the replays run; it is read when its turn comes.
    http.set_read_timeout(30, 0);
    http.set_write_timeout(30, 0);
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // The teacher's secret stays out of the log.
        std::string path = req.path.rfind("/teacher/", 0) == 0 ? "/teacher/..." : req.path;
        // Posts are logged whatever comes of them, other requests only when they fail, so ordinary
        // page loads leave no lines.
        if (req.method == "POST" || res.status >= 400)
            std::fprintf(stderr, "%s %s %s %d\n", req.remote_addr.c_str(), req.method.c_str(), path.c_str(), res.status);
    });
    // The library listens with a backlog of 5: a class connecting at once would
    // have connections reset. Its socket is taken here and listened on again.
    int listening = -1;
    // Called while binding, below. Setting a function here replaces the library's own options,
    // which is why it calls the default ones itself. Only the first socket is kept.
    http.set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        if (listening < 0) listening = static_cast<int>(sock);
    });
    // Either way `bound` ends as the real port, or negative on failure. With port 0 it is the one
    // the system picked.
    int bound = port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
    // Has to follow the bind, which is what fills in `listening`. The system may cap the 1024 at a
    // limit of its own.
    if (bound >= 0 && listening >= 0) ::listen(listening, 1024);
    if (bound < 0) {
        std::fprintf(stderr, "marvolan-server: cannot listen at %s\n", listen.c_str());
        return 1;
    }
    // Uses the port really bound, so the links hold for port 0 too, and gives an IPv6 host its
    // brackets again.
    std::string origin = "http://" + (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" +
                         std::to_string(bound);
    // Classes are made only after binding, because their links contain the port.
    for (const std::string& title : classes) {
        server::class_info c;
        if (!classes_server.class_for(title, c, error)) {
            std::fprintf(stderr, "marvolan-server: cannot make the class %s: %s\n", title.c_str(), error.c_str());
            return 1;
        }
        std::printf("class %s: students open %s/?class=%s\n", c.title.c_str(), origin.c_str(), c.code.c_str());
        std::printf("class %s: your table is at %s/teacher/%s\n", c.title.c_str(), origin.c_str(), c.secret.c_str());
    }
    std::fprintf(stderr, "marvolan-server: serving %s (pack %s) at %s\n", site.c_str(), pages.pack.c_str(),
                 origin.c_str());
    std::printf("listening %s\n", origin.c_str());
    // Standard output is buffered in full when it goes to a pipe, and the call that serves does
    // not return until the end; without the flush a program waiting for the address would not see
    // it.
    std::fflush(stdout);
    // Set before the handlers are installed, so that the first signal they receive finds the
    // server.
    running = &http;
    signal(SIGTERM, stop_serving);
    signal(SIGINT, stop_serving);
    // Writing to a connection the browser has closed raises SIGPIPE, which by default would end
    // the whole server; ignored, the write just fails.
    signal(SIGPIPE, SIG_IGN);
    // Blocks here until stop_serving is called or the listening fails.
    http.listen_after_bind();
    running = nullptr;
    return 0;
}

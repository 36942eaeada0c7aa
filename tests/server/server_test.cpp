// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The class server as a teacher and a class meet it: started on a loopback
// port, a class made, the students' games posted and kept, the teacher's
// page, and every kind of forged game refused with nothing stored; on SQLite
// and on a PostgreSQL the test starts itself.
#include <gtest/gtest.h>
#include <httplib.h>
#include <pwd.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "server/server_process.h"

namespace {

using json = nlohmann::json;

const fs::path replays = fs::path(MARVOLAN_SOURCE_DIR) / "tests" / "replays";

fs::path fresh(const std::string& name) {
    fs::path p = fs::path(::testing::TempDir()) / ("server_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

struct posted {
    int status = -1;
    std::string body;
};

posted post(httplib::Client& c, const std::string& code, const std::string& name, const std::string& recording) {
    httplib::Params q{{"name", name}};
    auto r = c.Post(("/api/classes/" + code + "/games?" + httplib::detail::params_to_query_str(q)).c_str(), recording,
                    "text/plain");
    return r ? posted{r->status, r->body} : posted{};
}

std::string get(httplib::Client& c, const std::string& path, int* status = nullptr) {
    auto r = c.Get(path.c_str());
    if (status) *status = r ? r->status : -1;
    return r ? r->body : "";
}

int games_in(httplib::Client& c, const std::string& teacher) {
    std::string csv = get(c, teacher + "/games.csv");
    return static_cast<int>(std::count(csv.begin(), csv.end(), '\n')) - 1;
}

// The whole path of a class, on the database `db` ("" for SQLite in the data folder).
void a_class_plays(const std::string& name, const std::string& db) {
    fs::path work = fresh(name);
    fs::path pack = replays / "four_stages.txt";
    fs::path site = publish_site(work, pack);
    std::vector<std::string> args = {"--site", site.string(), "--data", (work / "data").string(), "--listen",
                                     "127.0.0.1:0", "--class", "Year 7", "--posts-per-minute", "1000", "--workers", "2"};
    if (!db.empty()) args.insert(args.end(), {"--db", db});
    server_process s;
    ASSERT_TRUE(s.start(args, work / "server.log")) << slurp((work / "server.log").string());
    std::string code = s.printed("?class="), teacher = s.printed("table is at " + s.url);
    ASSERT_EQ(code.size(), 6u) << s.out;
    ASSERT_EQ(teacher.rfind("/teacher/", 0), 0u) << s.out;
    httplib::Client c(s.url.c_str());

    // Five students, each a game of their own: the seed orders the questions and answers.
    std::vector<std::string> games;
    for (int i = 0; i < 5; ++i) games.push_back(recorded_game(work, pack, replays / "game_won.script", 100 + i));
    const char* students[] = {"Ada", "Brian", "Chloé", "Dev", "Ada"};
    std::vector<int> scores;
    for (int i = 0; i < 5; ++i) {
        posted p = post(c, code, students[i], games[i]);
        ASSERT_EQ(p.status, 200) << p.body;
        scores.push_back(json::parse(p.body)["score"].get<int>());
    }
    EXPECT_EQ(json::parse(post(c, code, "Ada", games[0]).body)["stored"], "already") << "a game posted twice is one game";
    EXPECT_EQ(games_in(c, teacher), 5);

    // The students' table: best per name.
    json table = json::parse(get(c, "/api/classes/" + code + "/table"));
    ASSERT_EQ(table["table"].size(), 4u) << table.dump();
    for (const json& row : table["table"])
        if (row["student"] == "Ada") {
            EXPECT_EQ(row["games"], 2);
            EXPECT_EQ(row["best"], std::max(scores[0], scores[4]));
        }

    // Forgeries, each refused with its reason and nothing stored.
    std::string good = games[1];
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        std::size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
        return t;
    };
    std::string score_line = "score " + std::to_string(scores[1]) + "\n";
    std::string games_line = good.substr(good.find("\ngames ") + 1);
    games_line = games_line.substr(0, games_line.find('\n') + 1);
    // The 13th keystroke of the game (an answer's Return) made an Escape.
    std::string key_edited = good;
    std::size_t key_at = 0;
    for (int n = 0; n < 13 && key_at != std::string::npos; ++n) key_at = key_edited.find(" k 13 28\n", key_at + 1);
    ASSERT_NE(key_at, std::string::npos);
    key_edited.replace(key_at, 9, " k 27 1\n");
    std::string other_pack = recorded_game(work / "other", replays / "one_stage.txt", replays / "passes.script", 7);
    struct forgery {
        const char* what;
        std::string text;
        int status;
        const char* reason;
    } forgeries[] = {
        {"score edited", edited(score_line, "score " + std::to_string(scores[1] + 10) + "\n"), 422,
         "does not end as recorded: the score is"},
        {"input edited", key_edited, 422, "the re"},
        {"another pack's", other_pack, 422, "another pack"},
        {"truncated", good.substr(0, good.size() * 2 / 3), 422, "cannot be read"},
        {"no game in it", edited(games_line, "games 0\n"), 422, "no finished game"},
        {"100 MB", std::string(100u << 20, '7'), 413, ""},
    };
    for (const forgery& f : forgeries) {
        SCOPED_TRACE(f.what);
        posted p = post(c, code, "Mallory", f.text);
        EXPECT_EQ(p.status, f.status) << p.body;
        EXPECT_NE(p.body.find(f.reason), std::string::npos) << p.body;
    }
    EXPECT_EQ(games_in(c, teacher), 5) << "a forgery was stored";
    EXPECT_EQ(get(c, "/api/classes/" + code + "/table").find("Mallory"), std::string::npos);

    // The teacher's page: the table, every game, and each question.
    int status = 0;
    std::string page = get(c, teacher, &status);
    EXPECT_EQ(status, 200);
    EXPECT_NE(page.find("<td>Chloé</td>"), std::string::npos);
    EXPECT_NE(page.find("Stage 1, question 1: which is right?"), std::string::npos);
    EXPECT_NE(page.find("/recordings/"), std::string::npos);
    std::size_t rows = 0;
    for (std::size_t at = page.find("<table id=\"questions\">"); (at = page.find("<tr><td>", at + 1)) != std::string::npos;) ++rows;
    // A row for each question the games' turns (passes aside) asked.
    std::set<std::string> asked;
    for (const std::string& g : games)
        for (std::size_t at = 0; (at = g.find("\nturn ", at + 1)) != std::string::npos;) {
            std::istringstream t(g.substr(at + 6, g.find('\n', at + 1) - at - 6));
            int stage = 0, question = 0, chosen = 0, result = 0;
            t >> stage >> question >> chosen >> result;
            if (result != 1) asked.insert(std::to_string(stage) + " " + std::to_string(question));
        }
    EXPECT_GT(asked.size(), 5u);
    EXPECT_EQ(rows, asked.size());
    std::string digest = json::parse(post(c, code, "Ada", games[0]).body)["digest"].get<std::string>();
    std::string one = get(c, teacher + "/recordings/" + digest);
    EXPECT_EQ(one, games[0]);
    // Each game plays again in the page, a frame at a time.
    std::string watch = get(c, teacher + "/watch/" + digest, &status);
    EXPECT_EQ(status, 200);
    EXPECT_NE(watch.find("<img id=\"frame\""), std::string::npos);
    std::string start = get(c, teacher + "/frames/" + digest + "/0.png", &status);
    EXPECT_EQ(status, 200);
    std::string later = get(c, teacher + "/frames/" + digest + "/900.png", &status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(later.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_NE(start, later) << "the game at tick 900 looks as it did at its start";
    // The students' page knows nothing of the teacher's link; a wrong one finds nothing.
    EXPECT_EQ(get(c, "/").find(teacher.substr(9)), std::string::npos);
    get(c, "/teacher/" + std::string(32, 'a'), &status);
    EXPECT_EQ(status, 404);
    get(c, "/teacher/" + std::string(32, 'a') + "/games.csv", &status);
    EXPECT_EQ(status, 404);

    // Started again on the same database, it has them all, and the class keeps its links.
    EXPECT_EQ(s.stop(), 0);
    server_process again;
    ASSERT_TRUE(again.start(args, work / "server.log"));
    EXPECT_EQ(again.printed("?class="), code);
    httplib::Client c2(again.url.c_str());
    EXPECT_EQ(games_in(c2, teacher), 5);
    fs::remove_all(work);
}

TEST(server, a_class_plays_and_forgeries_are_refused_on_sqlite) { a_class_plays("sqlite", ""); }

// A PostgreSQL of the test's own: initdb and pg_ctl in a folder of its own,
// as the user `nobody` when the test runs as root (PostgreSQL will not run as root).
struct postgres {
    fs::path dir;
    std::string as, uri;
    bool started = false;
    bool start(const fs::path& work) {
        fs::path bin;
        for (const char* v : {"15", "16", "14", "13"})
            if (fs::exists(fs::path("/usr/lib/postgresql") / v / "bin/initdb")) {
                bin = fs::path("/usr/lib/postgresql") / v / "bin";
                break;
            }
        if (bin.empty()) return false;
        dir = work / "pg";
        fs::create_directories(dir);
        if (::geteuid() == 0) {
            passwd* nobody = ::getpwnam("nobody");
            if (!nobody || ::chown(dir.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
            as = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
        }
        fs::path data = dir / "data";
        if (run(as + sh_quoted(bin / "initdb") + " -D " + sh_quoted(data) + " -A trust -U marvolan --no-sync").code != 0)
            return false;
        // Its socket in its own folder, and TCP on loopback only.
        int port = 20000 + ::getpid() % 20000;
        std::string options = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port) +
                              " -c unix_socket_directories=" + dir.string() + " -c fsync=on";
        if (run(as + sh_quoted(bin / "pg_ctl") + " -D " + sh_quoted(data) + " -l " + sh_quoted(dir / "log") +
                " -w -o " + sh_quoted(options) + " start").code != 0)
            return false;
        started = true;
        stop_command = as + sh_quoted(bin / "pg_ctl") + " -D " + sh_quoted(data) + " -m immediate stop";
        uri = "postgresql://marvolan@127.0.0.1:" + std::to_string(port) + "/postgres";
        return true;
    }
    std::string stop_command;
    ~postgres() {
        if (started) run(stop_command);
    }
};

TEST(server, a_class_plays_and_forgeries_are_refused_on_postgresql) {
    fs::path work = fresh("pg_cluster");
    postgres pg;
    ASSERT_TRUE(pg.start(work)) << slurp((work / "pg" / "log").string());
    a_class_plays("postgresql", pg.uri);
}

TEST(server, it_stays_on_loopback_unless_told_and_says_how_to_use_a_proxy) {
    run_result r = run(game_dir() + "/marvolan-server --site /nonexistent --listen 0.0.0.0:8080");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("not a loopback address"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("proxy_pass http://127.0.0.1:8080"), std::string::npos) << r.err;
    r = run(game_dir() + "/marvolan-server --help");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.rfind("usage: marvolan-server", 0), 0u);
}

TEST(server, posts_from_one_address_are_limited) {
    fs::path work = fresh("rate");
    fs::path site = publish_site(work, replays / "four_stages.txt");
    server_process s;
    ASSERT_TRUE(s.start({"--site", site.string(), "--data", (work / "data").string(), "--listen", "127.0.0.1:0",
                         "--class", "R", "--posts-per-minute", "3"},
                        work / "server.log"));
    httplib::Client c(s.url.c_str());
    std::string code = s.printed("?class=");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(post(c, code, "A", "not a recording").status, 422);
    posted p = post(c, code, "A", "not a recording");
    EXPECT_EQ(p.status, 429);
    EXPECT_NE(p.body.find("too many games"), std::string::npos);
    fs::remove_all(work);
}

}  // namespace

namespace {

// The lines of the ```sh block under `heading` on the authoring page.
std::vector<std::string> readme_commands(const std::string& heading) {
    std::istringstream in(slurp((fs::path(MARVOLAN_SOURCE_DIR) / "docs/authoring.md").string()));
    std::vector<std::string> out;
    bool in_section = false, in_block = false;
    for (std::string line; std::getline(in, line);) {
        if (!in_block && line.rfind("## ", 0) == 0) in_section = line == heading;
        if (!in_section) continue;
        if (line.rfind("```", 0) == 0) in_block = !in_block && line == "```sh";
        else if (in_block && !line.empty()) out.push_back(line);
    }
    return out;
}

TEST(readme, a_class_tables_two_commands_run_as_written) {
    std::vector<std::string> commands = readme_commands("## A class table");
    ASSERT_EQ(commands.size(), 2u);
    // Where the teacher stands: the build's programs, a browser build (a stand-in page) and a pack.
    fs::path here = fresh("readme");
    fs::create_directories(here / "build");
    fs::copy(game_dir(), here / "build/game", fs::copy_options::recursive);
    fs::path page = publish_site(here / "scratch", replays / "four_stages.txt").parent_path() / "page";
    fs::create_directories(here / "build-web");
    fs::copy(page, here / "build-web/web", fs::copy_options::recursive);
    fs::copy_file(fs::path(MARVOLAN_SOURCE_DIR) / "tests/fixtures/formats/sample.gift", here / "quiz.gift");

    run_result r = run("cd " + here.string() + " && " + commands[0]);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(slurp((here / "site/index.html").string()).find("<meta name=\"marvolan-server\" content=\"http://localhost:8080\">"),
              std::string::npos);

    // The server as written, on a port of its own choosing (8080 may be taken on a shared machine).
    // Its words as the shell splits them (double quotes only).
    std::vector<std::string> joined;
    std::string word;
    bool quoted = false, any = false;
    for (char ch : commands[1] + " ") {
        if (ch == '"') quoted = !quoted, any = true;
        else if (ch == ' ' && !quoted) {
            if (any || !word.empty()) joined.push_back(word);
            word.clear();
            any = false;
        } else word += ch;
    }
    ASSERT_EQ(joined.front(), "build/game/marvolan-server");
    joined.erase(joined.begin());
    for (std::string& a : joined)
        if (a == "site" || a == "classes") a = (here / a).string();
    joined.insert(joined.end(), {"--listen", "127.0.0.1:0"});
    server_process s;
    ASSERT_TRUE(s.start(joined, here / "server.log")) << slurp((here / "server.log").string());
    EXPECT_NE(s.out.find("class Year 7: students open " + s.url + "/?class="), std::string::npos) << s.out;
    std::string teacher = s.printed("table is at " + s.url);
    httplib::Client c(s.url.c_str());
    int status = 0;
    std::string students = get(c, "/?class=" + s.printed("?class="), &status);
    EXPECT_EQ(status, 200);
    EXPECT_NE(students.find("marvolan-pack\" content=\"quiz.gift\""), std::string::npos);
    EXPECT_EQ(students.find(teacher.substr(9)), std::string::npos);
    get(c, teacher, &status);
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(fs::exists(here / "classes/classes.db"));
    fs::remove_all(here);
}

}  // namespace

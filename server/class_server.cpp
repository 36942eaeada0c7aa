// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "server/class_server.h"

#include <httplib.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

namespace server {

namespace {

using json = nlohmann::json;

// Microseconds since the epoch by the system clock, the unit in which classes and games are
// stamped and which time_text() takes back.
std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Letters and digits that no one reads wrong aloud or on a board.
std::string random_text(const char* alphabet, int n) {
    // Requests are answered on several threads, so the one device is shared under a lock.
    static std::mutex lock;
    static std::random_device device;
    std::lock_guard<std::mutex> g(lock);
    std::string a = alphabet, out;
    // The distribution includes both ends, hence size minus 1; the alphabet must not be empty.
    std::uniform_int_distribution<std::size_t> pick(0, a.size() - 1);
    for (int i = 0; i < n; ++i) out += a[pick(device)];
    return out;
}

void answer_json(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, const std::string& why) { answer_json(res, status, {{"error", why}}); }

std::string time_text(std::int64_t us) {
    // The fraction of a second is cut off, and gmtime_r gives UTC, as the heading on the teacher's
    // page says.
    std::time_t t = static_cast<std::time_t>(us / 1000000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

struct student_best {
    std::string student;
    int best = 0, games = 0;
};

// One row for each name, matched byte for byte. The map puts names in order and the stable sort
// keeps that order among equal scores. Games of 300, 500 and 400 by one student give a best of 500
// and a count of 3.
std::vector<student_best> bests(const std::vector<game_row>& games) {
    std::map<std::string, student_best> by;
    for (const game_row& g : games) {
        student_best& b = by[g.student];
        // The test for no games yet lets the first score stand whatever it is, instead of
        // competing with the initial 0.
        if (b.games == 0 || g.score > b.best) b.best = g.score;
        b.student = g.student;
        b.games += 1;
    }
    std::vector<student_best> out;
    for (auto& [k, v] : by) out.push_back(v);
    std::stable_sort(out.begin(), out.end(), [](const student_best& a, const student_best& b) { return a.best > b.best; });
    return out;
}

// Totals for one question over all the games of a class. `wrong_by` is indexed by the answer
// chosen, 1 to 3; place 0 stays unused because 0 is the right answer. `hundredths` is the summed
// answering time, divided by `seen` only when the page is made.
struct question_figures {
    int seen = 0, right = 0;
    int wrong_by[4] = {};
    long hundredths = 0;
};

}  // namespace

// Each address has a bucket that holds at most `per_minute` tokens and refills steadily; a request
// costs one. At 30 a minute an empty bucket has 5 tokens again after 10 seconds. The steady clock
// keeps changes of the system's time out of this.
bool rate_limit::take(const std::string& address) {
    std::lock_guard<std::mutex> g(lock);
    auto now = std::chrono::steady_clock::now();
    // This must come before the bucket is looked up, since clearing the map would leave `it`
    // pointing at nothing.
    if (buckets.size() > 100000) buckets.clear();  // a flood of addresses forgets them all, not memory
    auto [it, fresh] = buckets.try_emplace(address);
    bucket& b = it->second;
    if (fresh) {
        b.tokens = per_minute;
    } else {
        double minutes = std::chrono::duration<double>(now - b.at).count() / 60.0;
        b.tokens = std::min<double>(per_minute, b.tokens + minutes * per_minute);
    }
    // Moved on even when the request is refused: the time up to now has already been turned into
    // tokens, fractions included, and must not be counted again.
    b.at = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

// For element text and for attribute values in either kind of quotes. One pass over the input, so
// the ampersands it writes are not escaped again; bytes of UTF-8 beyond ASCII pass through
// unchanged.
std::string html_escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string csv_field(const std::string& s) {
    // A cell a spreadsheet would take for a formula is kept as text.
    std::string v = !s.empty() && std::string("=+-@\t\r").find(s[0]) != std::string::npos ? "'" + s : s;
    // Quotes are needed only round a comma, a quote or a line break. The apostrophe is already in
    // front by now, so it ends up inside them: -5,"a" becomes "'-5,""a""".
    if (v.find_first_of(",\"\n\r") == std::string::npos) return v;
    std::string out = "\"";
    for (char c : v) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Gives the name as it is stored and shown, or an empty string when a malformed byte sequence is
// met or nothing is left; the caller refuses both alike. `max` counts bytes, not characters. "
// Ann   Lee " becomes "Ann Lee".
std::string clean_name(const std::string& raw, std::size_t max) {
    std::string out;
    // UTF-8 kept whole; control characters dropped; runs of blanks made one.
    std::size_t i = 0;
    while (i < raw.size()) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        // The lead byte tells the length of the character: 110 in its top bits means two bytes,
        // 1110 three, 11110 four. Anything else, such as a continuation byte standing alone, gives
        // 0.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is checked against what is left before the loop below reads the continuation
        // bytes, each of which must start with the bits 10.
        if (n == 0 || i + n > raw.size()) return "";
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(raw[i + k]) >> 6) != 2) return "";
        // Dropped without a blank in its place, so a tab between two letters joins them.
        if (n == 1 && (c < 32 || c == 127)) {
            i += 1;
            continue;
        }
        if (c == ' ' && (out.empty() || out.back() == ' ')) {
            i += 1;
            continue;
        }
        // A character that does not fit is left out whole, so the cut never splits one: with `max`
        // 3, "Zoé" becomes "Zo", as é takes two bytes.
        if (out.size() + n > max) break;
        out.append(raw, i, n);
        i += n;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool is_loopback(const std::string& host) {
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

bool class_server::class_for(const std::string& title, class_info& out, std::string& error) {
    // A class is taken up again only when it uses the pack being served, since its recordings are
    // checked against that pack. The same title with another pack goes on to make a class.
    if (std::optional<class_info> c = db.class_by_title(title); c && c->pack == pages.pack) {
        out = *c;
        return true;
    }
    // Each try draws a new code and secret, so a clash with a class already stored does not end
    // the attempt. `out` is set only on success; after ten failures `error` is as add_class() left
    // it.
    for (int tries = 0; tries < 10; ++tries) {
        class_info c;
        // The lengths and alphabets here must stay within the patterns in routes(), six of A-Z and
        // 0-9 for the code and 32 of a-z and 0-9 for the secret, or the class could not be
        // reached. The code is drawn from 32 characters, which gives about a thousand million
        // codes.
        c.code = random_text("ABCDEFGHJKLMNPQRSTUVWXYZ23456789", 6);
        c.secret = random_text("abcdefghijklmnopqrstuvwxyz0123456789", 32);
        c.title = title;
        c.pack = pages.pack;
        c.created = now_us();
        if (db.add_class(c, error)) {
            out = c;
            return true;
        }
    }
    return false;
}

// The handlers keep `this`, so the class_server must outlive `http`. httplib matches a pattern
// against the whole path, so the teacher's page does not catch the longer paths beneath it.
void class_server::routes(httplib::Server& http) {
    http.set_payload_max_length(caps.max_request);
    // A page published on another host posts there too; the students' part asks for no credentials.
    http.set_post_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // Only answers under /api/ may be read by pages of other hosts; the teacher's pages get no
        // such header.
        if (req.path.rfind("/api/", 0) == 0) res.set_header("Access-Control-Allow-Origin", "*");
        res.set_header("X-Content-Type-Options", "nosniff");
    });

    // What a student's page asks: the class's name.
    http.Get(R"(/api/classes/([A-Z0-9]{6}))", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<class_info> c = db.class_by_code(req.matches[1]);
        if (!c) return refuse(res, 404, "no class has that code");
        answer_json(res, 200, {{"code", c->code}, {"title", c->title}});
    });

    http.Get(R"(/api/classes/([A-Z0-9]{6})/table)", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<class_info> c = db.class_by_code(req.matches[1]);
        if (!c) return refuse(res, 404, "no class has that code");
        json rows = json::array();
        // Worked out from the stored games at each request, so there is no second table to keep in
        // step.
        for (const student_best& b : bests(db.games(c->code)))
            rows.push_back({{"student", b.student}, {"best", b.best}, {"games", b.games}});
        answer_json(res, 200, {{"title", c->title}, {"table", rows}});
    });

    http.Post(R"(/api/classes/([A-Z0-9]{6})/games)", [this](const httplib::Request& req, httplib::Response& res) {
        // The checks run from cheap to costly: the limit first, then the class, the name and the
        // recording's form, and the replay last. A post refused further down has still used its
        // token.
        if (!posts.take(req.remote_addr)) {
            res.set_header("Retry-After", "60");
            return refuse(res, 429, "too many games from this address: try again in a minute");
        }
        std::optional<class_info> c = db.class_by_code(req.matches[1]);
        if (!c) return refuse(res, 404, "no class has that code");
        // The body is the recording itself, so the name comes as a parameter. A missing one reads
        // as empty and is refused below.
        std::string name = clean_name(req.get_param_value("name"), caps.max_name);
        if (name.empty()) return refuse(res, 400, "the game needs the student's name");
        recording::tape t;
        std::string error;
        if (!recording::parse(req.body, t, error)) return refuse(res, 422, "the recording cannot be read: " + error);
        // Turns are stored as stage and question numbers, which mean something only within one
        // pack.
        if (t.pack != c->pack) return refuse(res, 422, "the recording is of another pack than the class's");
        if (t.claim.games < 1 || t.claim.score < 0) return refuse(res, 422, "the recording holds no finished game");
        // The claim above only shows that a game was finished. The score, initials and turns that
        // are stored come from the outcome of this replay.
        verdict v = replays.replay(req.body, pages.game_dir);
        if (!v.same) return refuse(res, 422, v.reason);
        game_row g;
        // Taken over the exact bytes posted, so sending the same recording again gives the same
        // digest. Its 16 hex digits are also the game's name in the teacher's links.
        g.digest = recording::hex64(recording::fnv1a(req.body.data(), req.body.size()));
        g.student = name;
        g.score = v.outcome.score;
        g.initials = v.outcome.has_entry ? v.outcome.initials : "";
        g.posted = now_us();
        // Turns are numbered from 0 in the order they were played.
        int n = 0;
        for (const game_events::turn_report& r : v.outcome.turns)
            g.turns.push_back({n++, r.stage, r.question, r.chosen, r.result, r.hundredths});
        bool added = false;
        if (!db.add_game(c->code, g, req.body, added, error)) return refuse(res, 503, "the game could not be stored");
        // A repeated post is not an error: the sender gets 200 and "already", so a page unsure
        // whether its first try arrived can simply send again.
        answer_json(res, 200, {{"stored", added ? "new" : "already"}, {"score", g.score}, {"student", name},
                               {"digest", g.digest}, {"replay_cpu_seconds", v.cpu_seconds}});
    });

    http.Get(R"(/teacher/([a-z0-9]{32})/games\.csv)", [this](const httplib::Request& req, httplib::Response& res) {
        // The secret in the path is all that opens the teacher's pages; there is no login.
        std::optional<class_info> c = db.class_by_secret(req.matches[1]);
        if (!c) return refuse(res, 404, "no class has that link");
        std::string csv = "student,score,initials,posted,turns,right\r\n";
        for (const game_row& g : db.games(c->code)) {
            // Answer 0 is the right one. The turns column counts every turn, passes too, unlike
            // the table of questions on the teacher's page.
            int right = static_cast<int>(std::count_if(g.turns.begin(), g.turns.end(), [](const turn_row& t) { return t.chosen == 0; }));
            csv += csv_field(g.student) + "," + std::to_string(g.score) + "," + csv_field(g.initials) + "," +
                   time_text(g.posted) + "," + std::to_string(g.turns.size()) + "," + std::to_string(right) + "\r\n";
        }
        res.set_header("Content-Disposition", "attachment; filename=\"class.csv\"");
        res.set_content(csv, "text/csv; charset=utf-8");
    });

    http.Get(R"(/teacher/([a-z0-9]{32})/recordings/([0-9a-f]{16}))",
             [this](const httplib::Request& req, httplib::Response& res) {
                 std::optional<class_info> c = db.class_by_secret(req.matches[1]);
                 // The recording is asked for by the class's code together with the digest. An
                 // unknown secret and an unknown digest get the same answer.
                 std::optional<std::string> r = c ? db.recording(c->code, req.matches[2]) : std::nullopt;
                 if (!r) return refuse(res, 404, "no such game");
                 res.set_content(*r, "text/plain; charset=utf-8");
             });

    // A game as it was played, frame by frame: the replay stopped at each tick asked for.
    http.Get(R"(/teacher/([a-z0-9]{32})/frames/([0-9a-f]{16})/([0-9]{1,9})\.png)",
             [this](const httplib::Request& req, httplib::Response& res) {
                 std::optional<class_info> c = db.class_by_secret(req.matches[1]);
                 std::optional<std::string> r = c ? db.recording(c->code, req.matches[2]) : std::nullopt;
                 if (!r) return refuse(res, 404, "no such game");
                 // The pattern admits at most nine digits, so the conversion cannot overflow or
                 // throw.
                 std::string png = replays.frame(*r, pages.game_dir, std::stoll(req.matches[3]));
                 if (png.empty()) return refuse(res, 500, "the frame cannot be drawn");
                 // The digest stands for fixed bytes, so a frame at a given tick stays the same
                 // and the browser may keep it for a day. "private" keeps it out of shared caches,
                 // as the path holds the secret.
                 res.set_header("Cache-Control", "private, max-age=86400");
                 res.set_content(png, "image/png");
             });

    http.Get(R"(/teacher/([a-z0-9]{32})/watch/([0-9a-f]{16}))", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<class_info> c = db.class_by_secret(req.matches[1]);
        std::optional<std::string> r = c ? db.recording(c->code, req.matches[2]) : std::nullopt;
        recording::tape t;
        std::string error;
        if (!r || !recording::parse(*r, t, error)) return refuse(res, 404, "no such game");
        // The length of the game in clock ticks, the sum of its 't' steps, becomes the slider's
        // upper end: steps of 100, 50 and 30 give 180 ticks, shown as 9.9 s at 18.2 ticks a
        // second.
        std::int64_t last = 0;
        for (const recording::step& s : t.steps)
            if (s.code == 't') last += s.a;
        // `c` is set here, since `r` can be set only when the class was found. The digest needs no
        // escaping: the pattern let only hex digits through.
        std::string frames = "/teacher/" + c->secret + "/frames/" + std::string(req.matches[2]) + "/";
        // In the script a null `timer` means paused. Play sets it to 0 before calling onload by
        // hand, so that the handler goes on. The next step is timed only once a frame has loaded,
        // so slow replays do not pile up requests. The page's address holds the secret, hence the
        // no-referrer line.
        std::string h = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                        "<meta name=\"referrer\" content=\"no-referrer\"><title>A game of " + html_escaped(c->title) +
                        "</title><style>body{font-family:sans-serif;margin:1em}img{width:640px;max-width:100%;"
                        "image-rendering:pixelated;background:#000}</style></head><body>\n"
                        "<p><a href=\"/teacher/" + c->secret + "\">" + html_escaped(c->title) + "</a></p>\n"
                        "<img id=\"frame\" alt=\"the game at this moment\" src=\"" + frames + "0.png\"><br>\n"
                        "<button id=\"play\" type=\"button\">Play</button> "
                        "<input id=\"at\" type=\"range\" min=\"0\" max=\"" + std::to_string(last) +
                        "\" step=\"9\" value=\"0\" aria-label=\"the moment of the game, in clock ticks\"> "
                        "<output id=\"when\">0 s</output>\n<script>\n"
                        "var img = document.getElementById('frame'), at = document.getElementById('at'),\n"
                        "    when = document.getElementById('when'), play = document.getElementById('play'), timer = null;\n"
                        "function show() { img.src = '" + frames + "' + at.value + '.png'; "
                        "when.textContent = (at.value / 18.2).toFixed(1) + ' s'; }\n"
                        "at.oninput = show;\n"
                        "// Half a second a step, each frame fetched as the last one is shown.\n"
                        "img.onload = function () { if (timer === null) return; timer = setTimeout(function () {\n"
                        "  if (+at.value >= +at.max) { play.textContent = 'Play'; timer = null; return; }\n"
                        "  at.value = Math.min(+at.max, +at.value + 9); show(); }, 500); };\n"
                        "play.onclick = function () { if (timer !== null) { clearTimeout(timer); timer = null; "
                        "play.textContent = 'Play'; } else { timer = 0; play.textContent = 'Pause'; img.onload(); } };\n"
                        "</script>\n</body></html>\n";
        // The page has the secret in its links, so no cache is to keep it.
        res.set_header("Cache-Control", "no-store");
        res.set_content(h, "text/html; charset=utf-8");
    });

    http.Get(R"(/teacher/([a-z0-9]{32}))", [this](const httplib::Request& req, httplib::Response& res) {
        std::optional<class_info> c = db.class_by_secret(req.matches[1]);
        if (!c) return refuse(res, 404, "no class has that link");
        // Read once, so the three tables below describe the same set of games.
        std::vector<game_row> games = db.games(c->code);
        std::string base = "/teacher/" + c->secret;
        std::string h = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                        "<meta name=\"referrer\" content=\"no-referrer\">"
                        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                        "<title>" + html_escaped(c->title) + ": class table</title>"
                        "<style>body{font-family:sans-serif;margin:1em}table{border-collapse:collapse;margin-bottom:2em}"
                        "td,th{border:1px solid #999;padding:.2em .6em;text-align:left}</style></head><body>\n";
        // Titles, names, initials and question texts go through html_escaped(); the code, secret
        // and digests are made of letters and digits alone.
        h += "<h1>" + html_escaped(c->title) + "</h1>\n<p>Students join at <code>/?class=" + c->code +
             "</code> (the class code <strong>" + c->code + "</strong>). <a href=\"" + base +
             "/games.csv\">Every game as CSV</a>.</p>\n";
        h += "<h2>Best score of each student</h2>\n<table id=\"best\"><tr><th>student</th><th>best</th><th>games</th></tr>\n";
        for (const student_best& b : bests(games))
            h += "<tr><td>" + html_escaped(b.student) + "</td><td>" + std::to_string(b.best) + "</td><td>" +
                 std::to_string(b.games) + "</td></tr>\n";
        h += "</table>\n<h2>Every game</h2>\n<p>A game's recording plays again with "
             "<code>marvolan-headless --replay FILE</code>.</p>\n<table id=\"games\"><tr><th>posted (UTC)</th>"
             "<th>student</th><th>score</th><th>initials</th><th>replay</th></tr>\n";
        // Runs backwards through the games, the reverse of the order in the CSV file.
        for (auto g = games.rbegin(); g != games.rend(); ++g)
            h += "<tr><td>" + time_text(g->posted) + "</td><td>" + html_escaped(g->student) + "</td><td>" +
                 std::to_string(g->score) + "</td><td>" + html_escaped(g->initials) + "</td><td><a href=\"" + base +
                 "/watch/" + g->digest + "\">watch</a> · <a href=\"" + base + "/recordings/" + g->digest +
                 "\" download=\"" + g->digest + ".rec\">recording</a></td></tr>\n";
        h += "</table>\n<h2>Each question</h2>\n<table id=\"questions\"><tr><th>stage</th><th>question</th><th>seen</th>"
             "<th>right</th><th>wrong answer most chosen</th><th>mean time (s)</th></tr>\n";
        // Keyed by stage and then question, so the rows come out in the order of the pack.
        std::map<std::pair<int, int>, question_figures> figures;
        for (const game_row& g : games)
            for (const turn_row& t : g.turns) {
                if (t.result == 1) continue;  // a pass shows the question but asks nothing
                question_figures& f = figures[{t.stage, t.question}];
                f.seen += 1;
                f.right += t.chosen == 0;
                // The range check guards the array. A turn with any other answer still counts as
                // seen and adds its time.
                if (t.chosen >= 1 && t.chosen <= 3) f.wrong_by[t.chosen] += 1;
                f.hundredths += t.hundredths;
            }
        for (const auto& [key, f] : figures) {
            std::string text = "question " + std::to_string(key.second + 1), wrong;
            // Stages count from 1 and questions from 0: the key 2, 0 is stages[1].questions[0]. A
            // number the pack does not have leaves `q` null, and the row falls back to "question
            // 1" and the like.
            const pack_question* q = nullptr;
            if (key.first >= 1 && key.first <= static_cast<int>(pages.stages.size()) && key.second >= 0 &&
                key.second < static_cast<int>(pages.stages[key.first - 1].questions.size()))
                q = &pages.stages[key.first - 1].questions[key.second];
            if (q) text = q->text;
            // 0 means no wrong answer was chosen, and the cell stays empty. Only a greater count
            // takes over, so a tie goes to the lower number: counts of 2, 5 and 5 for answers 1 to
            // 3 pick answer 2.
            int most = 0;
            for (int w = 1; w <= 3; ++w)
                if (f.wrong_by[w] > (most ? f.wrong_by[most] : 0)) most = w;
            if (most) wrong = (q ? q->answers[most] : "answer " + std::to_string(most)) + " (" + std::to_string(f.wrong_by[most]) + ")";
            char mean[32];
            // Hundredths to seconds, then the mean over the times seen: 1250 over 5 gives 2.5.
            std::snprintf(mean, sizeof mean, "%.1f", f.seen ? f.hundredths / 100.0 / f.seen : 0.0);
            h += "<tr><td>" + std::to_string(key.first) + "</td><td>" + html_escaped(text) + "</td><td>" +
                 std::to_string(f.seen) + "</td><td>" + std::to_string(f.right) + "</td><td>" + html_escaped(wrong) +
                 "</td><td>" + mean + "</td></tr>\n";
        }
        h += "</table>\n</body></html>\n";
        // Besides holding the secret, the page changes with each game stored, so it is fetched
        // anew every time.
        res.set_header("Cache-Control", "no-store");
        res.set_content(h, "text/html; charset=utf-8");
    });

    // The published page itself, and its files.
    http.set_mount_point("/", pages.folder);
}

}  // namespace server

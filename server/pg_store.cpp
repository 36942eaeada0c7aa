// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <mutex>
#include <pqxx/pqxx>

#include "server/store.h"

namespace server {

namespace {

// Several servers may share the database: they hold no state of their own,
// and the first to start runs the migrations under an advisory lock.
class pg_store : public store {
public:
    // Kept after the first connection so that connect() can open another once a failure has
    // dropped the old one.
    std::string uri;
    // Null before the first connect() and after a failure has dropped the connection; the next
    // call that needs the database then opens a new one.
    std::unique_ptr<pqxx::connection> c;
    // All callers share the one connection, so each public operation holds this for its whole
    // transaction. connect() does not take it: its callers here already do, and a std::mutex
    // cannot be locked twice by one thread.
    std::mutex lock;

    bool connect(std::string& error) {
        try {
            // A link that died unnoticed can still pass this test; the next query then throws
            // broken_connection, and the handlers there drop it.
            if (c && c->is_open()) return true;
            c = std::make_unique<pqxx::connection>(uri);
            // Prepared statements belong to a session, so a new connection needs the whole set
            // again. The three class_by_ statements keep one column order because one_class()
            // reads them all by index.
            c->prepare("class_by_code", "SELECT code, secret, title, pack, created FROM classes WHERE code = $1");
            c->prepare("class_by_secret", "SELECT code, secret, title, pack, created FROM classes WHERE secret = $1");
            c->prepare("class_by_title", "SELECT code, secret, title, pack, created FROM classes WHERE title = $1");
            c->prepare("add_class", "INSERT INTO classes (code, secret, title, pack, created) VALUES ($1, $2, $3, $4, $5)");
            // A conflicting row is skipped without an error and counts as zero affected rows,
            // which is how add_game() learns that the game was there already.
            c->prepare("add_game",
                       "INSERT INTO games (class_code, digest, student, score, initials, turns, posted, recording) "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) ON CONFLICT DO NOTHING");
            c->prepare("add_turn",
                       "INSERT INTO turns (class_code, digest, n, stage, question, chosen, result, hundredths) "
                       "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)");
            c->prepare("games", "SELECT digest, student, score, initials, posted FROM games WHERE class_code = $1 "
                                "ORDER BY posted, digest");
            // games() merges these rows into its list in one pass and relies on this order:
            // digests ascending, then the turns of each game by n.
            c->prepare("turns", "SELECT digest, n, stage, question, chosen, result, hundredths FROM turns "
                                "WHERE class_code = $1 ORDER BY digest, n");
            c->prepare("recording", "SELECT recording FROM games WHERE class_code = $1 AND digest = $2");
            return true;
        } catch (const std::exception& e) {
            // If a prepare throws, the connection may be open with statements missing. Kept, it
            // would pass the is_open() test next time and never get them.
            c.reset();
            error = e.what();
            return false;
        }
    }

    bool migrate(const std::vector<std::pair<int, std::string>>& steps, std::string& error) override {
        std::lock_guard<std::mutex> g(lock);
        if (!connect(error)) return false;
        try {
            pqxx::work w(*c);
            // Taken before the table is created, so that servers starting together queue here. The
            // lock ends with the transaction, on commit or rollback, and the next server then
            // finds the versions already recorded.
            w.exec("SELECT pg_advisory_xact_lock(74118)");
            w.exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)");
            for (const auto& [version, sql] : steps) {
                // With versions 1 and 2 recorded, steps 1, 2 and 3 run only the third.
                if (!w.exec_params("SELECT 1 FROM schema_migrations WHERE version = $1", version).empty()) continue;
                // The step and its version row share one transaction with all the other steps, so
                // a failure undoes the whole run. A statement that PostgreSQL refuses inside a
                // transaction block cannot be a step.
                w.exec(sql);
                w.exec_params("INSERT INTO schema_migrations (version) VALUES ($1)", version);
            }
            w.commit();
            return true;
        } catch (const std::exception& e) {
            error = std::string("migration: ") + e.what();
            return false;
        }
    }

    // `name` is the prepared statement to run. An empty result means either no such row or no
    // connection; the error text goes no further.
    std::optional<class_info> one_class(const char* name, const std::string& key) {
        std::lock_guard<std::mutex> g(lock);
        std::string error;
        if (!connect(error)) return std::nullopt;
        try {
            pqxx::read_transaction w(*c);
            pqxx::result r = w.exec_prepared(name, key);
            if (r.empty()) return std::nullopt;
            return class_info{r[0][0].as<std::string>(), r[0][1].as<std::string>(), r[0][2].as<std::string>(),
                              r[0][3].as<std::string>(), r[0][4].as<std::int64_t>()};
        } catch (const pqxx::broken_connection&) {
            // The transaction has already been destroyed by unwinding, so the connection can go.
            // This call is not retried; the next one reconnects.
            c.reset();
            return std::nullopt;
        }
    }

    bool add_class(const class_info& k, std::string& error) override {
        std::lock_guard<std::mutex> g(lock);
        if (!connect(error)) return false;
        try {
            pqxx::work w(*c);
            w.exec_prepared("add_class", k.code, k.secret, k.title, k.pack, k.created);
            w.commit();
            return true;
        } catch (const std::exception& e) {
            // Other errors, such as a violated constraint, only end the transaction, and the
            // connection stays usable.
            if (dynamic_cast<const pqxx::broken_connection*>(&e)) c.reset();
            error = e.what();
            return false;
        }
    }
    std::optional<class_info> class_by_code(const std::string& code) override { return one_class("class_by_code", code); }
    std::optional<class_info> class_by_secret(const std::string& s) override { return one_class("class_by_secret", s); }
    std::optional<class_info> class_by_title(const std::string& t) override { return one_class("class_by_title", t); }

    // True with `added` false means that the insert met an existing row and nothing changed. The
    // game and its turns commit together, so no reader finds one without the other.
    bool add_game(const std::string& code, const game_row& game, const std::string& recording, bool& added,
                  std::string& error) override {
        std::lock_guard<std::mutex> g(lock);
        added = false;
        if (!connect(error)) return false;
        try {
            pqxx::work w(*c);
            pqxx::result r = w.exec_prepared("add_game", code, game.digest, game.student, game.score, game.initials,
                                             static_cast<int>(game.turns.size()), game.posted, recording);
            added = r.affected_rows() == 1;
            if (added)
                for (const turn_row& t : game.turns)
                    w.exec_prepared("add_turn", code, game.digest, t.n, t.stage, t.question, t.chosen, t.result,
                                    static_cast<std::int64_t>(t.hundredths));
            w.commit();
            return true;
        } catch (const std::exception& e) {
            if (dynamic_cast<const pqxx::broken_connection*>(&e)) c.reset();
            // It may have been set before a turn or the commit failed, and the rollback took the
            // game away again.
            added = false;
            error = e.what();
            return false;
        }
    }

    // Two queries and a merge, instead of one query for each game. The result stays in order of
    // posting, while a second list of pointers, sorted by digest, takes in the turns.
    std::vector<game_row> games(const std::string& code) override {
        std::lock_guard<std::mutex> g(lock);
        std::vector<game_row> out;
        std::string error;
        if (!connect(error)) return out;
        try {
            pqxx::read_transaction w(*c);
            for (const auto& row : w.exec_prepared("games", code))
                out.push_back({row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<int>(),
                               row[3].as<std::string>(), row[4].as<std::int64_t>(), {}});
            // These point into `out`, which must not grow or be reordered from here on.
            std::vector<game_row*> by_digest;
            for (game_row& r : out) by_digest.push_back(&r);
            // The merge needs the same order on both sides: byte order here, the database's ORDER
            // BY digest there.
            std::sort(by_digest.begin(), by_digest.end(), [](game_row* a, game_row* b) { return a->digest < b->digest; });
            std::size_t at = 0;
            // With games a, b, c and turn rows a, a, c, `at` stays at 0 for two rows, then steps
            // over b to 2; b keeps an empty list.
            for (const auto& row : w.exec_prepared("turns", code)) {
                std::string d = row[0].as<std::string>();
                while (at < by_digest.size() && by_digest[at]->digest < d) ++at;
                // A game committed between the two queries can have turns here but no row in
                // `out`; those are passed over.
                if (at == by_digest.size() || by_digest[at]->digest != d) continue;
                by_digest[at]->turns.push_back({row[1].as<int>(), row[2].as<int>(), row[3].as<int>(), row[4].as<int>(),
                                                row[5].as<int>(), row[6].as<long>()});
            }
        } catch (const pqxx::broken_connection&) {
            c.reset();
        }
        return out;
    }

    std::optional<std::string> recording(const std::string& code, const std::string& digest) override {
        std::lock_guard<std::mutex> g(lock);
        std::string error;
        if (!connect(error)) return std::nullopt;
        try {
            pqxx::read_transaction w(*c);
            pqxx::result r = w.exec_prepared("recording", code, digest);
            if (r.empty()) return std::nullopt;
            return r[0][0].as<std::string>();
        } catch (const pqxx::broken_connection&) {
            c.reset();
            return std::nullopt;
        }
    }
};

}  // namespace

// Connects at once, so that a bad address is reported here and not at the first request. No lock
// is needed, as no other thread has the object yet.
std::unique_ptr<store> open_postgresql(const std::string& uri, std::string& error) {
    auto s = std::make_unique<pg_store>();
    s->uri = uri;
    if (!s->connect(error)) {
        error = "cannot reach the database: " + error;
        return nullptr;
    }
    return s;
}

}  // namespace server

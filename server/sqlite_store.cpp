// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <sqlite3.h>

#include <algorithm>
#include <mutex>

#include "server/store.h"

namespace server {

namespace {

// One prepared statement, reset and its values cleared when it goes.
struct statement {
    // Null when preparing failed. Binding and stepping a null statement just return an error code,
    // so faulty SQL shows at step() as a result that is neither SQLITE_ROW nor SQLITE_DONE.
    sqlite3_stmt* s = nullptr;
    statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~statement() { sqlite3_finalize(s); }
    statement(const statement&) = delete;
    statement& operator=(const statement&) = delete;
    explicit operator bool() const { return s != nullptr; }
    // Parameters count from 1, the columns of text() and integer() from 0. The explicit length
    // keeps zero bytes inside the value, and SQLITE_TRANSIENT makes SQLite copy it, so v may go
    // before step().
    void bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT); }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(s, i, v); }
    int step() { return sqlite3_step(s); }
    std::string text(int i) {
        // Fetched before its byte count, since this call may convert the value to UTF-8 and the
        // count must be that of the converted form. SQL NULL gives a null pointer, read as an
        // empty string.
        const unsigned char* t = sqlite3_column_text(s, i);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(s, i)))
                 : std::string();
    }
    std::int64_t integer(int i) { return sqlite3_column_int64(s, i); }
};

// One connection shared by its callers. An operation takes the lock once and holds it until its
// statements are finalized; exec() leaves locking to its caller, because one thread cannot lock a
// std::mutex twice.
class sqlite_store : public store {
public:
    sqlite3* db = nullptr;
    std::mutex lock;  // one connection, statements one at a time

    ~sqlite_store() override { sqlite3_close(db); }

    // Writes error only on failure. The SQL may hold several statements, run in turn up to the
    // first that fails, so a migration can be a whole script.
    bool exec(const std::string& sql, std::string& error) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        return false;
    }

    bool migrate(const std::vector<std::pair<int, std::string>>& steps, std::string& error) override {
        std::lock_guard<std::mutex> g(lock);
        if (!exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY)", error)) return false;
        // Each step shares a transaction with its version row, so a failure undoes that step
        // alone: if 1 and 2 succeed and 3 fails, the next run skips 1 and 2 and tries 3 again. A
        // step's SQL must not contain its own BEGIN, which SQLite refuses inside a transaction.
        for (const auto& [version, sql] : steps) {
            statement seen(db, "SELECT 1 FROM schema_migrations WHERE version = ?");
            seen.bind(1, static_cast<std::int64_t>(version));
            if (seen.step() == SQLITE_ROW) continue;
            if (!exec("BEGIN IMMEDIATE", error)) return false;
            statement mark(db, "INSERT INTO schema_migrations (version) VALUES (?)");
            mark.bind(1, static_cast<std::int64_t>(version));
            std::string why;
            if (!exec(sql, why) || mark.step() != SQLITE_DONE) {
                // An empty reason means the script ran and recording its version failed. The
                // message is read before ROLLBACK can replace it.
                if (why.empty()) why = sqlite3_errmsg(db);
                exec("ROLLBACK", error);
                error = "migration " + std::to_string(version) + ": " + why;
                return false;
            }
            if (!exec("COMMIT", error)) return false;
        }
        return true;
    }

    // The query takes one parameter and must select five columns in the order of class_info's
    // fields, since they are read by position. Only the first row counts.
    std::optional<class_info> one_class(const char* sql, const std::string& key) {
        std::lock_guard<std::mutex> g(lock);
        statement q(db, sql);
        q.bind(1, key);
        if (q.step() != SQLITE_ROW) return std::nullopt;
        return class_info{q.text(0), q.text(1), q.text(2), q.text(3), q.integer(4)};
    }

    bool add_class(const class_info& c, std::string& error) override {
        std::lock_guard<std::mutex> g(lock);
        statement q(db, "INSERT INTO classes (code, secret, title, pack, created) VALUES (?, ?, ?, ?, ?)");
        q.bind(1, c.code);
        q.bind(2, c.secret);
        q.bind(3, c.title);
        q.bind(4, c.pack);
        q.bind(5, c.created);
        if (q.step() == SQLITE_DONE) return true;
        error = sqlite3_errmsg(db);
        return false;
    }
    std::optional<class_info> class_by_code(const std::string& code) override {
        return one_class("SELECT code, secret, title, pack, created FROM classes WHERE code = ?", code);
    }
    std::optional<class_info> class_by_secret(const std::string& secret) override {
        return one_class("SELECT code, secret, title, pack, created FROM classes WHERE secret = ?", secret);
    }
    std::optional<class_info> class_by_title(const std::string& title) override {
        return one_class("SELECT code, secret, title, pack, created FROM classes WHERE title = ?", title);
    }

    bool add_game(const std::string& code, const game_row& game, const std::string& recording, bool& added,
                  std::string& error) override {
        std::lock_guard<std::mutex> g(lock);
        added = false;
        if (!exec("BEGIN IMMEDIATE", error)) return false;
        statement q(db,
                    "INSERT INTO games (class_code, digest, student, score, initials, turns, posted, recording) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
        q.bind(1, code);
        q.bind(2, game.digest);
        q.bind(3, game.student);
        q.bind(4, static_cast<std::int64_t>(game.score));
        q.bind(5, game.initials);
        q.bind(6, static_cast<std::int64_t>(game.turns.size()));
        q.bind(7, game.posted);
        q.bind(8, recording);
        // A conflict with a stored game also ends in SQLITE_DONE, but changes no row. Then ok is
        // true and added false, the turns are skipped, and the empty transaction commits as a
        // success.
        bool ok = q.step() == SQLITE_DONE;
        added = ok && sqlite3_changes(db) == 1;
        if (ok && added) {
            statement t(db,
                        "INSERT INTO turns (class_code, digest, n, stage, question, chosen, result, hundredths) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            for (const turn_row& r : game.turns) {
                // SQLite refuses new values on a statement that was stepped and not reset. On the
                // first pass this changes nothing.
                sqlite3_reset(t.s);
                t.bind(1, code);
                t.bind(2, game.digest);
                t.bind(3, static_cast<std::int64_t>(r.n));
                t.bind(4, static_cast<std::int64_t>(r.stage));
                t.bind(5, static_cast<std::int64_t>(r.question));
                t.bind(6, static_cast<std::int64_t>(r.chosen));
                t.bind(7, static_cast<std::int64_t>(r.result));
                t.bind(8, static_cast<std::int64_t>(r.hundredths));
                if (t.step() != SQLITE_DONE) {
                    ok = false;
                    break;
                }
            }
        }
        if (!ok) {
            // One failed turn gives up the whole game. The message is taken before ROLLBACK, which
            // would replace it.
            error = sqlite3_errmsg(db);
            std::string ignored;
            exec("ROLLBACK", ignored);
            added = false;
            return false;
        }
        return exec("COMMIT", error);
    }

    std::vector<game_row> games(const std::string& code) override {
        std::lock_guard<std::mutex> g(lock);
        std::vector<game_row> out;
        statement q(db, "SELECT digest, student, score, initials, posted FROM games WHERE class_code = ? "
                        "ORDER BY posted, digest");
        q.bind(1, code);
        while (q.step() == SQLITE_ROW) out.push_back({q.text(0), q.text(1), static_cast<int>(q.integer(2)), q.text(3), q.integer(4), {}});
        statement t(db, "SELECT digest, n, stage, question, chosen, result, hundredths FROM turns WHERE class_code = ? "
                        "ORDER BY digest, n");
        t.bind(1, code);
        std::size_t at = 0;
        std::vector<game_row*> by_digest;
        // These point into out, which keeps its order of posting and must not grow from here on,
        // or they would dangle.
        for (game_row& r : out) by_digest.push_back(&r);
        std::sort(by_digest.begin(), by_digest.end(), [](game_row* a, game_row* b) { return a->digest < b->digest; });
        // Merges two lists in digest order, so the index only moves forward. With games a and c
        // and turns of a, a, b, c, the first two go to a, b moves the index to c and is dropped as
        // unequal, and the last goes to c. SQL and std::string must order digests alike for this.
        while (t.step() == SQLITE_ROW) {
            std::string d = t.text(0);
            while (at < by_digest.size() && by_digest[at]->digest < d) ++at;
            if (at == by_digest.size() || by_digest[at]->digest != d) continue;
            by_digest[at]->turns.push_back({static_cast<int>(t.integer(1)), static_cast<int>(t.integer(2)),
                                            static_cast<int>(t.integer(3)), static_cast<int>(t.integer(4)),
                                            static_cast<int>(t.integer(5)), static_cast<long>(t.integer(6))});
        }
        return out;
    }

    std::optional<std::string> recording(const std::string& code, const std::string& digest) override {
        std::lock_guard<std::mutex> g(lock);
        statement q(db, "SELECT recording FROM games WHERE class_code = ? AND digest = ?");
        q.bind(1, code);
        q.bind(2, digest);
        if (q.step() != SQLITE_ROW) return std::nullopt;
        return q.text(0);
    }
};

}  // namespace

std::unique_ptr<store> open_sqlite(const std::string& file, std::string& error) {
    auto s = std::make_unique<sqlite_store>();
    if (sqlite3_open_v2(file.c_str(), &s->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, to carry the message; the store's
        // destructor closes it on return.
        error = "cannot open the database " + file + ": " + (s->db ? sqlite3_errmsg(s->db) : "out of memory");
        return nullptr;
    }
    // Set first, so that the statements below can also wait, up to 5000 ms, for another
    // connection's lock.
    sqlite3_busy_timeout(s->db, 5000);
    // WAL, and every commit on disk before the game is acknowledged.
    if (!s->exec("PRAGMA journal_mode = WAL", error) || !s->exec("PRAGMA synchronous = FULL", error) ||
        !s->exec("PRAGMA foreign_keys = ON", error)) {
        error = "cannot set up the database " + file + ": " + error;
        return nullptr;
    }
    return s;
}

}  // namespace server

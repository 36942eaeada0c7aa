// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Where the class server keeps its classes and games: SQLite in one file, or
// PostgreSQL, behind one interface and one schema (server/migrations/*.sql,
// run in order at start). Every statement is prepared, its values bound.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct class_info {
    std::string code;    // students join with it
    std::string secret;  // the teacher's link
    std::string title;
    std::string pack;    // the question file's digest
    std::int64_t created = 0;
};

struct turn_row {
    int n = 0, stage = 0, question = 0, chosen = -1, result = 0;
    long hundredths = 0;
};

struct game_row {
    std::string digest;  // of the recording: a game posted twice is one game
    std::string student;
    int score = 0;
    std::string initials;
    std::int64_t posted = 0;  // microseconds since 1970
    std::vector<turn_row> turns;
};

class store {
public:
    virtual ~store() = default;
    // Runs the migrations not yet run; false with a reason.
    virtual bool migrate(const std::vector<std::pair<int, std::string>>& steps, std::string& error) = 0;
    virtual bool add_class(const class_info& c, std::string& error) = 0;
    virtual std::optional<class_info> class_by_code(const std::string& code) = 0;
    virtual std::optional<class_info> class_by_secret(const std::string& secret) = 0;
    virtual std::optional<class_info> class_by_title(const std::string& title) = 0;
    // False when it could not be stored; `added` false when it was there already.
    virtual bool add_game(const std::string& class_code, const game_row& g, const std::string& recording,
                          bool& added, std::string& error) = 0;
    // Every game of the class, oldest first, with its turns.
    virtual std::vector<game_row> games(const std::string& class_code) = 0;
    virtual std::optional<std::string> recording(const std::string& class_code, const std::string& digest) = 0;
};

// "sqlite:FILE" (or a bare file name) or "postgresql://..." / "postgres://...".
std::unique_ptr<store> open_store(const std::string& where, std::string& error);
// The migrations in a folder, NNN_name.sql, in order.
bool read_migrations(const std::string& folder, std::vector<std::pair<int, std::string>>& out, std::string& error);

std::unique_ptr<store> open_sqlite(const std::string& file, std::string& error);
std::unique_ptr<store> open_postgresql(const std::string& uri, std::string& error);

}  // namespace server

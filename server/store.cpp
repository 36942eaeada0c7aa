// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include <algorithm>
#include <filesystem>

#include "platform/recording.h"
#include "server/store.h"

namespace server {

// Picks a back end from the form of the location, and reads from a folder the numbered SQL steps
// that a store's migrate() takes. A PostgreSQL address is passed on whole; anything else goes to
// SQLite without a leading "sqlite:", so "sqlite:a.db" and "a.db" name the same file. The two
// functions share no state.
std::unique_ptr<store> open_store(const std::string& where, std::string& error) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) return open_postgresql(where, error);
    return open_sqlite(where.rfind("sqlite:", 0) == 0 ? where.substr(7) : where, error);
}

bool read_migrations(const std::string& folder, std::vector<std::pair<int, std::string>>& out, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code e;
    for (const fs::directory_entry& f : fs::directory_iterator(folder, e)) {
        std::string name = f.path().filename().string();
        if (f.path().extension() != ".sql") continue;
        int version = 0;
        std::size_t i = 0;
        while (i < name.size() && name[i] >= '0' && name[i] <= '9' && version < 100000) version = version * 10 + (name[i++] - '0');
        // "007_x.sql" gives version 7; "12.sql" is refused, as is a name without a leading digit.
        if (i == 0 || name[i] != '_') {
            error = "a migration's name starts with its number and '_': " + name;
            return false;
        }
        std::string sql;
        if (!recording::read_file(f.path().string(), sql, 1u << 20)) {
            error = "cannot read " + f.path().string();
            return false;
        }
        out.emplace_back(version, sql);
    }
    if (e || out.empty()) {
        error = "no migrations in " + folder + (e ? ": " + e.message() : "");
        return false;
    }
    // Directory order is unspecified; pairs sort by version first.
    std::sort(out.begin(), out.end());
    return true;
}

}  // namespace server

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The score file kept in the browser's storage. A stored table replaces the
// packed default before the program starts and whenever another tab of the
// page stores one; every change the program makes to the file (written
// whole, or renamed over it) is stored again before the page shows anything
// more. Two tabs never store at once: under the page's lock the table is
// taken from storage afresh, and what this tab added is merged into it.
// The back end knows the table only as bytes: the merge is the table's own
// rule, given by the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace web {

// The score table's rule, over the bytes of score files.
struct score_merge {
    // How many entries of `ours` the table `base` does not have.
    int (*added)(const std::string& base, const std::string& ours);
    // Writes to `file` the table `fresh` with the entries of `ours` that
    // `base` does not have put in; false when it could not be written.
    bool (*merge)(const std::string& file, const std::string& fresh, const std::string& base,
                  const std::string& ours);
};

class score_mirror {
public:
    score_mirror(std::string file, score_merge rule);

    // Puts the stored table, if there is one, in place of the file.
    void restore();
    // Stores the file when it changed since it was last seen; cheap when it
    // did not. With `may_wait` it waits for the lock and merges; without (the
    // program's last words) it stores the file as it is.
    void save_if_changed(bool may_wait = true);

    int saves = 0;

private:
    struct stamp {
        bool exists = false;
        std::uint64_t ino = 0, size = 0;
        std::int64_t mtime_ns = 0;
        bool operator==(const stamp&) const = default;
    };
    stamp look() const;

    std::string file;
    score_merge rule;
    stamp seen;
    std::string stored;  // what the storage holds, as far as we know
    bool have_stored = false;
    // The tables the file held since it was last stored: the program read
    // one of them, the one its new table differs from least.
    std::vector<std::string> versions;
};

}  // namespace web

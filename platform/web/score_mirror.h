// The score file kept in the browser's storage. A stored table replaces the
// packed default before the program starts, and every change the program makes
// to the file (written whole, or renamed over it) is stored again before the
// page shows anything more.
#pragma once
#include <cstdint>
#include <string>

namespace web {

class score_mirror {
public:
    explicit score_mirror(std::string file);

    // Puts the stored table, if there is one, in place of the file.
    void restore();
    // Stores the file when it changed since it was last seen; cheap when it did not.
    void save_if_changed();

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
    stamp seen;
    std::string stored;  // what the storage holds, as far as we know
    bool have_stored = false;
};

}  // namespace web

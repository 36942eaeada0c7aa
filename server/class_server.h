// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The class server's requests: the published page, a student's posted game
// (kept only when its replay ends as it says), the class table for the
// students, and the teacher's pages behind their secret link.
#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "server/questions.h"
#include "server/replayer.h"
#include "server/store.h"

namespace httplib {
class Server;
}

namespace server {

struct site {
    std::string folder;    // the published page, served as it is
    std::string game_dir;  // the data files and the pack's question file, for the replays
    std::string pack;      // the question file's digest
    std::vector<pack_stage> stages;
};

// So many posts a minute from one address, in a bucket that refills evenly.
struct rate_limit {
    int per_minute = 30;
    std::mutex lock;
    struct bucket {
        double tokens = 0;
        std::chrono::steady_clock::time_point at;
    };
    std::map<std::string, bucket> buckets;
    bool take(const std::string& address);
};

struct limits {
    std::size_t max_request = recording::max_bytes + 4096;
    std::size_t max_name = 40;
};

class class_server {
public:
    class_server(store& s, replayer& r, site w) : db(s), replays(r), pages(std::move(w)) {}
    void routes(httplib::Server& http);

    rate_limit posts;
    limits caps;

    // A new class of this site's pack, or the one of that title.
    bool class_for(const std::string& title, class_info& out, std::string& error);

private:
    store& db;
    replayer& replays;
    site pages;
};

std::string html_escaped(const std::string& s);
std::string csv_field(const std::string& s);
// A student's name as typed: trimmed, printable, at most `max` bytes; empty when none is left.
std::string clean_name(const std::string& raw, std::size_t max);
bool is_loopback(const std::string& host);

}  // namespace server

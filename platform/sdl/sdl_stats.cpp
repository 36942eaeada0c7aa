// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
#include "platform/sdl/sdl_stats.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/display.h"
#include "platform/os.h"

namespace sdl {

namespace {

struct present_record {
    std::int64_t wall_us;  // CLOCK_REALTIME, to set against outside events
    std::int64_t start_us, uploaded_us, end_us;
};

std::int64_t wall_now_us() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

struct key_record {
    std::int64_t wall_us, event_us;
    std::uint64_t generation;  // of the frame when the key arrived
    std::int64_t shown_us;     // 0 until a frame changed after it is presented
};

struct recorder {
    const char* file = std::getenv("MARVOLAN_STATS");
    bool written = false;
    std::vector<present_record> presents;
    std::vector<key_record> keys;
    std::size_t unshown = 0;  // first key still waiting for a frame
};

recorder& r() {
    static recorder rec;
    return rec;
}

}  // namespace

bool stats_on() { return r().file && *r().file; }

std::int64_t stats_now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void stats_key(std::uint32_t sdl_timestamp_ms) {
    if (!stats_on()) return;
    // The event's age by SDL's millisecond clock, set against ours.
    std::int64_t age_ms = static_cast<std::int64_t>(SDL_GetTicks64() & 0xFFFFFFFFu) - sdl_timestamp_ms;
    if (age_ms < 0) age_ms = 0;
    r().keys.push_back({wall_now_us() - age_ms * 1000, stats_now_us() - age_ms * 1000, display::generation, 0});
}

void stats_present(std::int64_t start_us, std::int64_t uploaded_us, std::int64_t end_us) {
    if (!stats_on()) return;
    recorder& rec = r();
    rec.presents.push_back({wall_now_us(), start_us, uploaded_us, end_us});
    // A frame shown before the game reacted is not the key's.
    for (; rec.unshown < rec.keys.size() && rec.keys[rec.unshown].generation < display::generation; ++rec.unshown)
        rec.keys[rec.unshown].shown_us = end_us;
}

void write_stats() {
    recorder& rec = r();
    if (!stats_on() || rec.written) return;
    rec.written = true;
    std::FILE* f = os::open_file(rec.file, "w");
    if (!f) return;
    // present WALL_US CONVERT_AND_UPLOAD_US WHOLE_PRESENT_US
    for (const present_record& p : rec.presents)
        std::fprintf(f, "present %lld %lld %lld\n", static_cast<long long>(p.wall_us),
                     static_cast<long long>(p.uploaded_us - p.start_us), static_cast<long long>(p.end_us - p.start_us));
    // key WALL_US FROM_EVENT_TO_FRAME_SHOWN_US (-1: no frame followed)
    for (const key_record& k : rec.keys)
        std::fprintf(f, "key %lld %lld\n", static_cast<long long>(k.wall_us),
                     static_cast<long long>(k.shown_us ? k.shown_us - k.event_us : -1));
    std::fclose(f);
}

}  // namespace sdl

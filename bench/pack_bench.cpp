// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// marvolan-pack import on 10,000 questions in each format it reads, as the
// command does it: read the file, leave out what cannot be played (laid out
// with the game's own windows), look for duplicates, write our source. The
// generated files hold what real ones hold: other question types, characters
// with and without plain forms, over-long words, repeated answers, HTML. The
// counters say how many questions were taken and skipped.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "tools/pack/formats.h"
#include "tools/pack/playable.h"

namespace {

constexpr int questions = 10000;

struct question {
    std::string q, right, wrong[3];
    bool true_false = false;
};

const char* const topics[] = {"river", "mountain", "painter", "composer", "element", "planet", "battle", "novel",
                              "island", "capital", "poet",     "inventor", "dance",   "bird",   "dish",   "game"};

// Question n of a large pack: most plain, some that cannot be played.
question make(int n) {
    std::string k = std::to_string(n);
    question q;
    std::string topic = topics[n % 16];
    q.q = "Which " + topic + " is known as number " + k + " in the " + topics[(n / 16) % 16] + " list of " +
          std::to_string(n % 97) + "?";
    q.right = "The " + topic + " " + k;
    for (int w = 0; w < 3; ++w) q.wrong[w] = "The " + std::string(topics[(n + w + 1) % 16]) + " " + k;
    switch (n % 20) {
    case 0: q.true_false = true; break;                                               // another type
    case 1: q.q += " (\xce\xb1\xce\xbb\xcf\x86\xce\xb1)"; break;                       // Greek: no plain form
    case 2: q.q = "Caf\xc3\xa9 cr\xc3\xa8me n\xc2\xb2 " + k + ": " + q.q; break;        // plain forms
    case 3: q.wrong[1] = q.right; break;                                              // an answer repeated
    case 4: q.wrong[2] = std::string(61, 'w'); break;                                 // a word too long
    case 5:  // an answer that does not fit its window, typographic marks around it
        q.wrong[0] = "\xe2\x80\x9c" + k + "\xe2\x80\x9d \xe2\x80\x93";
        for (int w = 0; w < 25; ++w) q.wrong[0] += " MMMMM";
        break;
    default: break;
    }
    return q;
}

std::string csv_field(const std::string& s) {
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string gift_text(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::string_view("~=#{}:\\").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

std::string json_text(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"') out += "&quot;";  // as the API sends it
        else if (c == '\'') out += "&#039;";
        else out += c;
    }
    return out;
}

std::string make_gift() {
    std::string out;
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        if (n % 2000 == 0) out += "$CATEGORY: $course$/top/Part " + std::to_string(n / 2000 + 1) + "\n\n";
        out += "::Q" + std::to_string(n) + "::" + (n % 7 == 0 ? "[html]<p>" + gift_text(q.q) + "</p>" : gift_text(q.q));
        if (q.true_false) {
            out += " {TRUE}\n\n";
            continue;
        }
        out += " {\n\t=" + gift_text(q.right) + "#Right\n";
        for (const std::string& w : q.wrong) out += "\t~%-50%" + gift_text(w) + "\n";
        out += "}\n\n";
    }
    return out;
}

std::string make_aiken() {
    std::string out;
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        out += q.q + "\n";
        if (q.true_false) {
            out += "A. True\nB. False\nANSWER: A\n\n";
            continue;
        }
        int right = n % 4;
        for (int c = 0, w = 0; c < 4; ++c)
            out += std::string(1, static_cast<char>('A' + c)) + ") " + (c == right ? q.right : q.wrong[w++]) + "\n";
        out += "ANSWER: " + std::string(1, static_cast<char>('A' + right)) + "\n\n";
    }
    return out;
}

std::string make_opentdb() {
    std::string out = "{\"response_code\":0,\"results\":[";
    static const char* const levels[] = {"easy", "medium", "hard"};
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        if (n) out += ",";
        out += "{\"type\":\"" + std::string(q.true_false ? "boolean" : "multiple") + "\",\"difficulty\":\"" +
               levels[n % 3] + "\",\"category\":\"General\",\"question\":\"" + json_text(q.q) +
               "\",\"correct_answer\":\"" + json_text(q.true_false ? "True" : q.right) + "\",\"incorrect_answers\":[";
        if (q.true_false)
            out += "\"False\"";
        else
            out +=
                "\"" + json_text(q.wrong[0]) + "\",\"" + json_text(q.wrong[1]) + "\",\"" + json_text(q.wrong[2]) + "\"";
        out += "]}";
    }
    return out + "]}";
}

std::string make_csv() {
    std::string out = "\xEF\xBB\xBFid,Question,Option A,Option B,Option C,Option D,Answer,Category\r\n";
    for (int n = 0; n < questions; ++n) {
        question q = make(n);
        out += std::to_string(n) + "," + csv_field(q.q) + ",";
        int right = n % 4;
        for (int c = 0, w = 0; c < 4; ++c)
            out += csv_field(c == right ? q.right : q.true_false ? "" : q.wrong[w++]) + ",";
        out += std::string(1, static_cast<char>('A' + right)) + ",Part " + std::to_string(n / 2000 + 1) + "\r\n";
    }
    return out;
}

void import_bench(benchmark::State& state, const char* name, const std::string& bytes) {
    format f = format_by_name(name);
    // MARVOLAN_PACK_BENCH_DIR=dir keeps the generated files there, to be checked by the tool itself.
    if (const char* dir = std::getenv("MARVOLAN_PACK_BENCH_DIR"))
        std::ofstream(std::string(dir) + "/large_" + name + std::string(f->extensions.front()), std::ios::binary)
            << bytes;
    headless::backend hb;
    platform::install(&hb);
    screen s;
    std::size_t taken = 0, skipped = 0;
    for (auto _ : state) {
        std::vector<problem> problems;
        pack p;
        import_options o;
        o.name = "bench";
        read_pack(bytes, f, o, p, problems);
        examine(true, p, take_options{}, problems);
        std::string source = write_source(p);
        benchmark::DoNotOptimize(source);
        taken = question_count(p);
        skipped = 0;
        for (const problem& pr : problems) skipped += pr.skipped;
    }
    state.counters["taken"] = static_cast<double>(taken);
    state.counters["skipped"] = static_cast<double>(skipped);
    state.SetItemsProcessed(state.iterations() * questions);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_import_gift(benchmark::State& state) { import_bench(state, "gift", make_gift()); }
void BM_import_aiken(benchmark::State& state) { import_bench(state, "aiken", make_aiken()); }
void BM_import_opentdb(benchmark::State& state) { import_bench(state, "opentdb", make_opentdb()); }
void BM_import_csv(benchmark::State& state) { import_bench(state, "csv", make_csv()); }
BENCHMARK(BM_import_gift)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_aiken)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_opentdb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_import_csv)->Unit(benchmark::kMillisecond);

}  // namespace

// Importing a CSV pack of 10,000 questions and checking it, as
// `marvolan-pack check pack.csv` does: the readers, then the structure,
// content and window-layout checks.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gfx/screen.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "tools/pack/check.h"
#include "tools/pack/csv.h"

namespace {

constexpr int questions = 10000;

// 50 stages of 200, with quoted commas and quotes, accents and long questions.
std::string big_csv() {
    std::string out = "\xEF\xBB\xBFstage,question,correct,wrong1,wrong2,wrong3\r\n";
    for (int n = 0; n < questions; ++n) {
        std::string k = std::to_string(n);
        out += "Stage " + std::to_string(n / 200 + 1) + ",";
        if (n % 3 == 0)
            out += "\"Which of these, if any, is the answer to question number " + k +
                   " of the pack, the one called \"\"" + k + "\"\"?\",";
        else
            out +=
                "Which caf\xc3\xa9 serves cr\xc3\xa8me br\xc3\xbbl\xc3\xa9"
                "e number " +
                k + "?,";
        out += "The right answer " + k + ",A wrong answer " + k + ",\"Another, wrong\",The third wrong answer " + k +
               " which is rather longer than the others\r\n";
    }
    return out;
}

std::size_t count_questions(const pack& p) {
    std::size_t n = 0;
    for (const stage& s : p.stages) n += s.blocks.size();
    return n;
}

void BM_import_csv(benchmark::State& state) {
    const std::string bytes = big_csv();
    for (auto _ : state) {
        std::vector<problem> problems;
        pack p = import_csv(bytes, "bench", problems);
        benchmark::DoNotOptimize(p);
        if (count_questions(p) != questions) state.SkipWithError("questions lost");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(state.iterations() * questions);
}
BENCHMARK(BM_import_csv)->Unit(benchmark::kMillisecond);

void BM_import_and_check_csv(benchmark::State& state) {
    const std::string bytes = big_csv();
    headless::backend hb;
    platform::install(&hb);
    screen s;
    for (auto _ : state) {
        std::vector<problem> problems;
        pack p = import_csv(bytes, "bench", problems);
        check_structure(p, problems);
        check_content(p, problems);
        check_layout(p, problems);
        benchmark::DoNotOptimize(problems);
        if (count_questions(p) != questions) state.SkipWithError("questions lost");
    }
    state.SetItemsProcessed(state.iterations() * questions);
}
BENCHMARK(BM_import_and_check_csv)->Unit(benchmark::kMillisecond);

}  // namespace

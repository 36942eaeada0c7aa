// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// Showing and removing pictures on a busy stack: the end-of-stage scatter of
// sixty overlapping fruit, and the steady churn of one picture among them.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "gfx/picture.h"

namespace {

std::unique_ptr<bitmap> fruit() {
    auto b = std::make_unique<bitmap>("no such sprite", 50, 50);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 50; ++y) {
            int dx = x - 25, dy = y - 27;
            bool on = dx * dx + dy * dy < 22 * 22 || (x > 22 && x < 28 && y < 8);
            b->used[x][y] = on;
            b->colour[x][y] = on ? (y < 8 ? 2 : 9) : 0;
        }
    return b;
}

// Places as the end-of-stage display draws them, clear of the text.
std::vector<std::pair<int, int>> scatter(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::pair<int, int>> at;
    for (int p = 0; p < n; ++p) {
        int x = static_cast<int>(rng() % 580), y = static_cast<int>(rng() % 420);
        if (169 < y && y < 289 && 150 < x && x < 490) y += 120;
        at.emplace_back(x, y);
    }
    return at;
}

void end_of_stage_scatter(benchmark::State& state) {
    auto b = fruit();
    const auto at = scatter(60, 1);
    std::vector<picture*> pattern(60, nullptr);
    for (auto _ : state) {
        for (int p = 0; p < 60; ++p) pattern[p] = new picture(b.get(), at[p].first, at[p].second);
        for (int p = 0; p < 60; ++p) del(pattern[p]);
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(end_of_stage_scatter);

// Sixty fruit packed into a small area, so every removal overlaps many others;
// the oldest leaves and a new one arrives on top each time.
void churn_on_crowded_stack(benchmark::State& state) {
    auto b = fruit();
    std::mt19937 rng(2);
    auto place = [&] {
        int x = 200 + static_cast<int>(rng() % 100), y = 150 + static_cast<int>(rng() % 100);
        return new picture(b.get(), x, y);
    };
    std::vector<picture*> live;
    for (int p = 0; p < 60; ++p) live.push_back(place());
    for (auto _ : state) {
        del(live.front());
        live.erase(live.begin());
        live.push_back(place());
    }
    for (picture*& p : live) del(p);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(churn_on_crowded_stack);

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The window's scaler on a whole frame: at exactly twice the size (every
// output pixel one lookup, the floor), and at sizes that blend at the edges
// between game pixels (sharp bilinear up, area average down).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/display.h"
#include "platform/sdl/frame_fit.h"

namespace {

void scale_full_frame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    display::reset_palette();
    for (int y = 0; y < display::height; ++y)
        for (int x = 0; x < display::width; ++x) display::memory[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3) & 15);
    std::uint32_t lut[16];
    display::colours_rgb(lut);
    sdl::axis_filter cols = sdl::make_filter(display::width, w), rows = sdl::make_filter(display::height, h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * h);
    for (auto _ : state) {
        sdl::scale_rows(cols, rows, lut, &display::memory[0][0], display::width,
                        reinterpret_cast<std::uint8_t*>(out.data()), w * 4, 0, h - 1);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(scale_full_frame)
    ->Args({1280, 960})
    ->Args({1440, 1080})
    ->Args({1000, 750})
    ->Args({427, 320})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// The conversion every present pays: the frame of colour numbers through the
// palette into 32-bit pixels of the window's texture.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/display.h"

namespace {

void to_xrgb_full_frame(benchmark::State& state) {
    display::reset_palette();
    for (int y = 0; y < display::height; ++y)
        for (int x = 0; x < display::width; ++x) display::memory[y][x] = static_cast<std::uint8_t>((x * 7 + y * 3) & 15);
    // A texture row may be wider than the frame.
    const int pitch = static_cast<int>(state.range(0));
    std::vector<std::uint32_t> texture(static_cast<std::size_t>(pitch) * display::height);
    for (auto _ : state) {
        display::to_xrgb(texture.data(), pitch);
        benchmark::DoNotOptimize(texture.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * display::width * display::height);
    state.SetBytesProcessed(state.iterations() * display::width * display::height * 4);
}
BENCHMARK(to_xrgb_full_frame)->Arg(display::width)->Arg(display::width + 64)->Unit(benchmark::kMicrosecond);

}  // namespace

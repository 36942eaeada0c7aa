// SPDX-FileCopyrightText: 2026 The Marvolan developers
// SPDX-License-Identifier: MIT
// A whole four-stage game of the shipped questions, every answer right, played
// on the headless back end: how many seconds of game time pass per second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../tests/quiz/auto_player.h"
#include "base/timing.h"
#include "gfx/resources.h"
#include "gfx/screen.h"
#include "gfx/sound_level.h"
#include "input/commands.h"
#include "quiz/quiz.h"

namespace {

void whole_game(benchmark::State& state) {
    std::filesystem::current_path(MARVOLAN_GAME_DIR);
    if (!std::filesystem::exists("qse")) {
        state.SkipWithError("no question file built");
        return;
    }
    quiz_play::auto_player loader;
    platform::install(&loader);
    load_resource_set();
    double game_ticks = 0;
    int stages = 0;
    for (auto _ : state) {
        quiz_play::auto_player player;
        if (state.range(0) == 0) {
            // Only the game's own time counts, not the player's reading of the screen.
            player.before_look = [&] { state.PauseTiming(); };
            player.after_look = [&] { state.ResumeTiming(); };
        }
        platform::install(&player);
        {
            screen s;
            randomize();
            flush_commands();
            sound_level = 1;
            game_state g;
            player.game = &g;
            play_game(g);
            question_stream.close();
            benchmark::DoNotOptimize(g.score);
            stages = g.stage - 1;
        }
        game_ticks += static_cast<double>(player.ticks());
    }
    platform::install(&loader);
    release_resource_set();
    state.counters["stages"] = stages;
    state.counters["game_s_per_s"] = benchmark::Counter(game_ticks / 18.2065, benchmark::Counter::kIsRate);
}

}  // namespace

// 0: the game alone; 1: with the player's reading of the screen.
BENCHMARK(whole_game)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

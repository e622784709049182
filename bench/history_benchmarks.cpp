// SPDX-License-Identifier: GPL-2.0-or-later
// The picture's history: the time to store a step and the memory 200 steps
// take, for full-screen paints over an empty and over a busy picture.
#include <benchmark/benchmark.h>

#include <random>

#include "interaction/undo_history.h"

namespace zadiriz {
namespace {

// Two hundred full-screen paints; `busy` paints over noise, so that every
// byte of every step differs in its own way (the largest steps there are).
void two_hundred_full_screen_paints(benchmark::State& state) {
    const bool busy = state.range(0) != 0;
    std::size_t memory = 0;
    for (auto _ : state) {
        UndoHistory history;
        std::mt19937 random(1);
        VideoMemory picture{};
        for (int i = 0; i < 200; ++i) {
            if (busy)
                for (auto& byte : picture) byte = static_cast<std::uint8_t>(random());
            const VideoMemory before = picture;
            fill_box(picture, 0, 0, screen_width - 1, 191, 1 + i % 3);
            history.record(before, picture);
        }
        memory = history.memory_bytes();
        benchmark::DoNotOptimize(memory);
    }
    state.counters["history_bytes"] = static_cast<double>(memory);
}
BENCHMARK(two_hundred_full_screen_paints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void undo_and_redo_a_full_screen_step(benchmark::State& state) {
    UndoHistory history;
    std::mt19937 random(2);
    VideoMemory before{}, picture{};
    for (auto& byte : before) byte = static_cast<std::uint8_t>(random());
    fill_box(picture, 0, 0, screen_width - 1, 191, 3);
    history.record(before, picture);
    for (auto _ : state) {
        history.undo(picture);
        history.redo(picture);
        benchmark::DoNotOptimize(picture.data());
    }
}
BENCHMARK(undo_and_redo_a_full_screen_step);

}  // namespace
}  // namespace zadiriz

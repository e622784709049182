// Timings of the fast paths: snapshot, fill, pixel access, the frame and
// the drawing tools' work.
// Run: build/bench/zadiriz_bench
#include <benchmark/benchmark.h>

#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "shell/program.h"
#include "tools/spray_tool.h"

namespace zadiriz {
namespace {

struct Machine {
    HeadlessBackend backend{{}};
    Drives drives;
    Platform platform{backend, drives, {}};
    Program program{platform};
};

void take_and_restore_snapshot(benchmark::State& state) {
    Machine machine;
    machine.platform.set_graphics_mode();
    for (auto _ : state) {
        machine.program.take_snapshot();
        machine.program.restore_snapshot();
        benchmark::DoNotOptimize(machine.platform.video().data());
    }
}
BENCHMARK(take_and_restore_snapshot);

void full_screen_flood_fill(benchmark::State& state) {
    VideoMemory video{};
    int colour = 1;
    for (auto _ : state) {
        flood_fill(video, 160, 100, colour, 3);
        colour = colour == 1 ? 2 : 1;
        benchmark::DoNotOptimize(video.data());
    }
}
BENCHMARK(full_screen_flood_fill)->Unit(benchmark::kMicrosecond);

// What the paint tool does after its questions on a blank screen: the
// snapshot, then a fill that spreads over all 200 rows.
void paint_full_screen(benchmark::State& state) {
    Machine machine;
    machine.platform.set_graphics_mode();
    int colour = 1;
    for (auto _ : state) {
        machine.program.take_snapshot();
        machine.platform.flood_fill(160, 100, colour, 3);
        colour = colour == 1 ? 2 : 1;
        benchmark::DoNotOptimize(machine.platform.video().data());
    }
}
BENCHMARK(paint_full_screen)->Unit(benchmark::kMicrosecond);

// The dark spray over the whole drawing area, inside a border round its
// edge. The walk never reads its own dots, so each round does all the work.
void spray_dark_drawing_area(benchmark::State& state) {
    Machine machine;
    machine.platform.set_graphics_mode();
    machine.platform.draw_box(0, 0, screen_width - 1, drawing_area_bottom, 3);
    for (auto _ : state) {
        machine.program.take_snapshot();
        spray_walk(machine.platform, 160, 100, 1, 3, 2);
        benchmark::DoNotOptimize(machine.platform.video().data());
    }
}
BENCHMARK(spray_dark_drawing_area)->Unit(benchmark::kMicrosecond);

void invert_drawing_area_by_pixels(benchmark::State& state) {
    Machine machine;
    machine.platform.set_graphics_mode();
    for (auto _ : state) {
        for (int y = 0; y <= drawing_area_bottom; ++y)
            for (int x = 0; x < screen_width; ++x)
                machine.platform.set_pixel(x, y, 3 - machine.platform.read_pixel(x, y));
        benchmark::DoNotOptimize(machine.platform.video().data());
    }
}
BENCHMARK(invert_drawing_area_by_pixels)->Unit(benchmark::kMicrosecond);

void video_memory_to_frame(benchmark::State& state) {
    ScreenState screen;
    screen.mode = ScreenMode::graphics;
    for (std::size_t i = 0; i < screen.video.size(); ++i)
        screen.video[i] = static_cast<std::uint8_t>(i * 37);
    IndexedFrame frame;
    for (auto _ : state) {
        render_frame(screen, {}, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(video_memory_to_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zadiriz

BENCHMARK_MAIN();

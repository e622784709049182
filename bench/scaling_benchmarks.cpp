// SPDX-License-Identifier: GPL-2.0-or-later
// The window's scaling of the shown frame to its size in the window: done
// once for each change of the screen, never for blinking alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/frame.h"
#include "platform/sharp_scale.h"

namespace zadiriz {
namespace {

// The graphics screen at the first window size (1024 by 768 on a 1280 by
// 1024 display) and in full screen on 1080 lines (1440 by 1080).
void sharp_scale_graphics_screen(benchmark::State& state) {
    ScreenState screen;
    screen.mode = ScreenMode::graphics;
    for (std::size_t i = 0; i < screen.video.size(); ++i)
        screen.video[i] = static_cast<std::uint8_t>(i * 37);
    IndexedFrame frame;
    render_frame(screen, {}, frame);
    const int width = static_cast<int>(state.range(0));
    const int height = width * 3 / 4;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
    SharpScaler scaler;
    for (auto _ : state) {
        scaler.scale(frame, width, height, out.data(), static_cast<std::size_t>(width));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(sharp_scale_graphics_screen)->Arg(1024)->Arg(1440)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zadiriz

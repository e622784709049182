// SPDX-License-Identifier: GPL-2.0-or-later
// Timings of the fast paths: the tool's snapshot, fill, pixel access, the
// frame, the drawing tools' work and a line of text.
// Run: build/bench/zadiriz_bench
#include <benchmark/benchmark.h>

#include "interaction/fonts.h"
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
        machine.program.history.mark();
        machine.program.history.take_back();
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

void circle_of_radius_100(benchmark::State& state) {
    VideoMemory video{};
    int colour = 1;
    for (auto _ : state) {
        draw_arc(video, 160, 100, 100, colour, 0, 6.28, 1);
        colour = colour == 1 ? 2 : 1;
        benchmark::DoNotOptimize(video.data());
    }
}
BENCHMARK(circle_of_radius_100)->Unit(benchmark::kMicrosecond);
// What the paint tool does after its questions on a blank screen: the
// snapshot, then a fill that spreads over all 200 rows.
void paint_full_screen(benchmark::State& state) {
    Machine machine;
    machine.platform.set_graphics_mode();
    int colour = 1;
    for (auto _ : state) {
        machine.program.history.mark();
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
        machine.program.history.mark();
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

// The font of the data folder with the most strokes; a made-up large one
// when the data folder holds no font.
std::string load_largest_font(Program& program) {
    std::string chosen;
    std::size_t most = 0;
    for (int n = 1; n <= 8; ++n) {
        const FileRead file =
            program.platform.read_data_file(font_file_name(std::to_string(n)), 64 * 1024);
        if (file.failure != 0) continue;
        GlyphTable glyphs;
        AdvanceTable advances{};
        if (read_font(file.bytes, glyphs, advances).failure != 0) continue;
        std::size_t length = 0;
        for (const std::string& glyph : glyphs) length += glyph.size();
        if (length <= most) continue;
        most = length;
        chosen = font_file_name(std::to_string(n));
        program.fonts.use(std::to_string(n), glyphs, advances);
    }
    if (!chosen.empty()) return chosen;
    // Letters some 40 pixels high of about 30 strokes each.
    GlyphTable glyphs;
    AdvanceTable advances{};
    for (int i = 0; i < glyph_count; ++i) {
        glyphs[static_cast<std::size_t>(i)] =
            "S16A0BU1U10E2R4F2D10BL8NR8BU4E1R2F1BD6G2L2H2NU3BR8D5NL8BR1M+2,-4H3G3U2R" +
            std::to_string(i % 7 + 1);
        advances[static_cast<std::size_t>(i)] = 8;
    }
    // Moved in from a string of its own: g++ 12 at -O3 sees a false overlap
    // (-Wrestrict) when a literal replaces the contents of a string.
    program.fonts.use(std::string("4"), glyphs, advances);
    return "made-up large font";
}

void line_of_forty_glyphs(benchmark::State& state) {
    Machine machine;
    machine.drives.set_data_folder(ZADIRIZ_SOURCE_DATA_DIR);
    machine.platform.set_graphics_mode();
    Program& program = machine.program;
    state.SetLabel(load_largest_font(program));
    const std::string_view text = "THE QUICK BROWN FOX JUMPS OVER LAZY DOGS";
    int colour = 1;
    for (auto _ : state) {
        int x = 0;
        for (const char c : text) {
            const int index = glyph_index(c);
            program.fonts.place_pen({x, 120});
            benchmark::DoNotOptimize(program.fonts.draw_glyph(index, colour));
            x = (x + program.fonts.advance(index)) % screen_width;
        }
        colour = colour % 3 + 1;
        benchmark::DoNotOptimize(machine.platform.video().data());
    }
}
BENCHMARK(line_of_forty_glyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zadiriz

BENCHMARK_MAIN();

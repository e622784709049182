// SPDX-License-Identifier: GPL-2.0-or-later
// A font file read on its own, then every glyph it holds drawn from the
// middle of a bare screen; a letter of font 7 drawn after its shared
// strokes, with the pen they left.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/draw_language.h"
#include "formats/font_format.h"
#include "platform/video_memory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zadiriz;
    GlyphTable glyphs;
    AdvanceTable advances{};
    const FontReadResult result = read_font(std::span(data, size), glyphs, advances);
    if (result.entry < 0 || result.entry > glyph_count) std::abort();
    if (result.failure == 0 && result.entry != glyph_count) std::abort();
    VideoMemory video{};
    DrawState state;
    for (int i = 0; i < glyph_count; ++i) {
        const std::string& glyph = glyphs[static_cast<std::size_t>(i)];
        if (glyph.size() > max_text_item) std::abort();
        state.pen_x = 160;
        state.pen_y = 100;
        state.pen_colour = 1 + i % 3;
        const int part = composite_part("7", i);
        if (part >= 0) {
            const int failure =
                run_draw_commands(video, state, glyphs[static_cast<std::size_t>(part)]);
            if (failure != 0 && failure != 5) std::abort();
        }
        const int failure = run_draw_commands(video, state, glyph);
        if (failure != 0 && failure != 5) std::abort();
    }
    return 0;
}

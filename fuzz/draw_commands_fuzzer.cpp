// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing-command interpreter on its own: each line of the input is one
// command string, run in turn with one interpreter state, as the program
// keeps it from glyph to glyph.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/draw_language.h"
#include "platform/video_memory.h"

namespace {

using namespace zadiriz;

// What every command string must leave, refused or not.
void check_state(const DrawState& state) {
    if (state.pen_colour < 0 || state.pen_colour > 3) std::abort();
    if (state.scale < 0 || state.scale > 255) std::abort();
    if (state.angle < 0 || state.angle > 3) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    VideoMemory video{};
    DrawState state;
    state.pen_x = 160;
    state.pen_y = 100;
    for (;;) {
        const std::size_t end = input.find('\n');
        const int failure = run_draw_commands(video, state, input.substr(0, end));
        if (failure != 0 && failure != 5) std::abort();
        check_state(state);
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return 0;
}

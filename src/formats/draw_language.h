// SPDX-License-Identifier: GPL-2.0-or-later
// The drawing-command language of the glyphs: letters that move a pen in
// eight directions or to a point, draw or skip, scale, turn and set the
// colour. The interpreter is pure over a line-drawing target, so it can run
// on a bare VideoMemory in tests, benchmarks and the converter, and on the
// screen in the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/video_memory.h"

namespace zadiriz {

// What the interpreter keeps from one command string to the next, for the
// whole run of the program. The pen may stand off the screen; lines are
// drawn between its positions clamped to the screen.
struct DrawState {
    std::int16_t pen_x = 0;
    std::int16_t pen_y = 0;
    int pen_colour = 0;  // 0..3
    int scale = 0;       // 0 while never set (distances as they are), else 1..255
    int angle = 0;       // quarter turns counter-clockwise, 0..3
    friend bool operator==(const DrawState&, const DrawState&) = default;
};

// Draws a straight line between two on-screen points, both ends included.
using LineTarget = std::function<void(int x1, int y1, int x2, int y2, int colour)>;

// Runs one command string. Returns 0, or failure code 5 when the string
// breaks the language; it then stops at the bad command, and whatever was
// drawn before it stays. The colour and the glyph are handed over directly,
// so the reference forms ("X" and "=") do not occur and are refused.
int run_draw_commands(std::string_view commands, DrawState& state, const LineTarget& draw);
int run_draw_commands(VideoMemory& video, DrawState& state, std::string_view commands);

}  // namespace zadiriz

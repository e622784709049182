// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the machine's screen into the picture a monitor of the time would
// show, as palette indices. Used by the window, the PNG dumps and Print Screen.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen_state.h"

namespace zadiriz {

struct IndexedFrame {
    int width = 0;
    int height = 0;
    // One palette index a pixel, rows top to bottom.
    std::vector<std::uint8_t> pixels;
    // 0xRRGGBB for each index.
    std::vector<std::uint32_t> palette;
    // The shape of one pixel on the monitor, width to height (5:6 for the
    // graphics screen, 5:12 for the 640 by 200 text screen).
    int pixel_width = 5;
    int pixel_height = 6;
};

struct BlinkPhase {
    bool text_visible = true;    // blinking characters shown
    bool cursor_visible = true;  // text cursor shown (when it is on)
};

// Graphics screen: 320 by 200, indices 0..3 (background, then the palette's
// three). Text screen: 640 by 200 in the sixteen adapter colours.
void render_frame(const ScreenState& screen, BlinkPhase blink, IndexedFrame& frame);

}  // namespace zadiriz

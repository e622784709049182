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

// The colour (0xRRGGBB) of the bars a live back-end shows around the
// picture: the border, as the monitor showed it; on the graphics screen the
// background colour is the border too.
inline std::uint32_t border_rgb(const ScreenState& screen) {
    const int border =
        screen.mode == ScreenMode::graphics ? screen.background_colour : screen.border_colour;
    return adapter_colours[static_cast<std::size_t>(border & 15)];
}

}  // namespace zadiriz

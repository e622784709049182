// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+F5, Ctrl+F9 and Ctrl+F10: pixels rewritten one by one, without a
// snapshot or a question. The cursor is hidden first so that its own
// inversion never enters the result.
#include <string>

#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

int invert_colour(int colour) { return 3 - colour; }

// Rows top to bottom, each from its right end to its left.
template <typename Change>
void for_each_block_pixel(const PatternTools& s, Change change) {
    const Block& block = s.patterns.block();
    for (int y = block.top; y <= block.top + block.height; ++y)
        for (int x = block.left + block.width; x >= block.left; --x) change(x, y);
}

}  // namespace

ResumePoint colour_change_command(const PatternTools& s) {
    s.band.beep_and_clear();
    s.band.print(1, "CHANGE FROM ");
    const std::string from = s.input.read_colour_digit();
    if (is_escape(from)) {
        s.band.beep_and_reset();
        return ResumePoint::show_readout;
    }
    s.sounds.click();
    s.band.print(14, " TO ");
    const std::string to = s.input.read_colour_digit();
    if (is_escape(to)) {
        s.band.beep_and_reset();
        return ResumePoint::show_readout;
    }
    s.band.beep_and_reset();
    const CursorHidden hidden(s.cursor);
    const int from_colour = colour_of(from), to_colour = colour_of(to);
    DrawingCanvas& canvas = s.canvas;
    for_each_block_pixel(s, [&](int x, int y) {
        if (canvas.read_pixel(x, y) == from_colour) canvas.set_pixel(x, y, to_colour);
    });
    return ResumePoint::show_readout;
}

ResumePoint invert_block_command(const PatternTools& s) {
    {
        const CursorHidden hidden(s.cursor);
        DrawingCanvas& canvas = s.canvas;
        for_each_block_pixel(s, [&](int x, int y) {
            canvas.set_pixel(x, y, invert_colour(canvas.read_pixel(x, y)));
        });
    }
    s.sounds.click();
    return ResumePoint::wait_key;
}

// The status band is left alone.
ResumePoint invert_picture_command(const DrawingTools& s) {
    {
        const CursorHidden hidden(s.cursor);
        DrawingCanvas& canvas = s.canvas;
        for (int y = 0; y <= drawing_area_bottom; ++y)
            for (int x = 0; x < screen_width; ++x)
                canvas.set_pixel(x, y, invert_colour(canvas.read_pixel(x, y)));
    }
    s.sounds.click();
    return ResumePoint::wait_key;
}

}  // namespace zadiriz

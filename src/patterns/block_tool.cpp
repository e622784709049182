// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+F7: marks the block that the grid, the colour change and the block
// inversion work in. The rubber-band outline is drawn into the picture and
// the snapshot repairs it at the end.
#include <string>

#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

const std::string legend_blanks(25, ' ');

void draw_outline(const DrawingTools& s, Point anchor, int colour) {
    s.canvas.draw_box(anchor.x, anchor.y, s.cursor.x(), s.cursor.y(), colour);
}

}  // namespace

ResumePoint block_tool(const PatternTools& s) {
    const Point anchor = s.cursor.position();
    s.band.print(1, legend_blanks);
    s.sounds.beep();
    s.band.print(1, "DEFINE BLOCK");
    const CursorHidden hidden(s.cursor);
    s.history.mark();
    // Every key leads back to the same redraw.
    const LoopEnd end = follow_cursor_until_enter(s, {[&] { draw_outline(s, anchor, 0); },
                                                      [&](bool) {
                                                          draw_outline(s, anchor, 3);
                                                          s.band.show_cursor_readout();
                                                      }});
    s.history.take_back();
    if (end == LoopEnd::enter) {
        s.patterns.set_block(anchor, s.cursor.position());
        s.band.print(1, legend_blanks);
        s.sounds.click();
        s.band.print(1, "BLOCK HAS BEEN SET!!");
        s.text_screen.message_pause();
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

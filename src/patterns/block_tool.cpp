// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+F7: marks the block that the grid, the colour change and the block
// inversion work in. The rubber-band outline is drawn into the picture and
// the snapshot repairs it at the end.
#include <algorithm>
#include <cstdlib>

#include "interaction/commands.h"

namespace zadiriz {

namespace {

const std::string legend_blanks(25, ' ');

void draw_outline(const Services& s, Point anchor, int colour) {
    s.platform.draw_box(anchor.x, anchor.y, s.cursor.x, s.cursor.y, colour);
}

void set_block(const Services& s, Point a) {
    const Point c{s.cursor.x, s.cursor.y};
    s.patterns.block.left = std::min(a.x, c.x);
    s.patterns.block.right = std::max(a.x, c.x);
    s.patterns.block.top = std::min(a.y, c.y);
    s.patterns.block.bottom = std::max(a.y, c.y);
    s.patterns.block.width = std::abs(c.x - a.x);
    s.patterns.block.height = std::abs(c.y - a.y);
}

}  // namespace

ResumePoint block_tool(const Services& s) {
    const Point anchor = s.cursor.position();
    s.band.print(1, legend_blanks);
    s.sounds.beep();
    s.band.print(1, "DEFINE BLOCK");
    s.cursor.toggle();
    s.history.mark();
    for (;;) {
        const Key key = s.platform.wait_key_or_pointer();
        if (key.extended()) {
            draw_outline(s, anchor, 0);
            // Every key leads back to the same redraw.
            (void)follow_cursor_key(s, key.code);
            draw_outline(s, anchor, 3);
            s.band.show_cursor_readout();
        } else if (key.character == chars::enter) {
            s.history.take_back();
            set_block(s, anchor);
            s.band.print(1, legend_blanks);
            s.sounds.click();
            s.band.print(1, "BLOCK HAS BEEN SET!!");
            s.platform.message_pause();
            break;
        } else if (key.character == chars::escape) {
            s.history.take_back();
            break;
        }
    }
    s.band.beep_and_reset();
    s.cursor.toggle();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// F10: a line between the anchor and the moving cursor, previewed in the
// picture until it is confirmed.
#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

ResumePoint line_tool(const DrawingTools& s) {
    const Point anchor = s.cursor.position();
    // Shown again at the free end of the line.
    const CursorHidden hidden(s.cursor);
    if (const std::optional<int> colour = ask_colour(s, "LINE COLOR? ")) {
        s.band.beep_and_clear();
        s.band.print(1, "L I N E ! ");
        s.band.show_cursor_readout();
        const auto draw = [&](int figure_colour) {
            s.canvas.draw_line(s.cursor.x(), s.cursor.y(), anchor.x, anchor.y, figure_colour);
        };
        commit_rubber_band_figure(s, "LINE OK  (Y/N) ", *colour, draw);
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// F4: a box outline between the anchor and the moving cursor, previewed in
// the picture until it is confirmed. The cursor shows while the colour is
// asked, and the tool ends with it back at the corner where the box began.
#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

ResumePoint box_tool(const DrawingTools& s) {
    const Point anchor = s.cursor.position();
    const std::optional<int> colour = ask_colour(s, "BOX COLOR? ");
    if (!colour) {
        s.band.beep_and_reset();
        return ResumePoint::show_readout;
    }
    s.band.beep_and_clear();
    s.band.print(1, "B O X !");
    s.band.show_cursor_readout();
    s.cursor.toggle();
    const auto draw = [&](int figure_colour) {
        s.canvas.draw_box(s.cursor.x(), s.cursor.y(), anchor.x, anchor.y, figure_colour);
    };
    commit_rubber_band_figure(s, "BOX OK  (Y/N) ", *colour, draw);
    return finish_at_anchor(s, anchor);
}

}  // namespace zadiriz

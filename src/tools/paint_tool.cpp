// SPDX-License-Identifier: GPL-2.0-or-later
// F5: fills the area around the cursor up to a border colour.
#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

ResumePoint paint_tool(const DrawingTools& s) {
    // The cursor stays visible beside both questions; the legend to their
    // left is kept.
    if (const std::optional<int> colour = ask_colour(s, "PAINT COLOR? ")) {
        if (const std::optional<int> border = ask_colour(s, "BORDER COLOR? ")) {
            // Hidden first, so that the fill starts from the picture's own pixel.
            const CursorHidden hidden(s.cursor);
            commit_change(s.history, s.input, "PAINT JOB OK  (Y/N) ", [&] {
                s.canvas.flood_fill(s.cursor.x(), s.cursor.y(), *colour, *border);
            });
        }
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

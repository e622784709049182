// SPDX-License-Identifier: GPL-2.0-or-later
// F3: an axis-parallel ellipse around the anchor whose bounding box has a
// corner at the cursor, previewed in the picture until it is confirmed.
#include <cstdlib>

#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

struct EllipseShape {
    int radius = 0;
    double aspect = 0;
};

// The larger distance is the radius and the aspect their ratio, so that the
// half-axes come out as the distances across and down. A cursor in line with
// the centre gives a stroke, one on it a single point.
EllipseShape ellipse_shape(Point centre, Point cursor) {
    const int dx = std::abs(cursor.x - centre.x);
    const int dy = std::abs(cursor.y - centre.y);
    EllipseShape shape;
    shape.radius = dx > dy ? dx : dy;
    if (dx == 0 && dy > 0)
        shape.aspect = 180;
    else if (dy == 0)
        shape.aspect = 0.001;
    else
        shape.aspect = static_cast<float>(dy) / static_cast<float>(dx);
    return shape;
}

}  // namespace

ResumePoint ellipse_tool(const DrawingTools& s) {
    const Point anchor = s.cursor.position();
    if (const std::optional<int> colour = ask_colour(s, "ELLIPSE COLOR? ")) {
        s.band.beep_and_clear();
        s.band.print(1, "E L L I P S E !");
        s.band.show_cursor_readout();
        CursorHidden hidden(s.cursor);
        const auto draw = [&](int figure_colour) {
            const EllipseShape shape = ellipse_shape(anchor, s.cursor.position());
            return s.failures.check(s.canvas.draw_arc(anchor.x, anchor.y, shape.radius,
                                                      figure_colour, 0, 6.28, shape.aspect),
                                    FailureSite::arc_draw);
        };
        if (commit_failable_change(
                s.history, s.input, "ELLIPSE OK  (Y/N) ",
                [&] {
                    s.sounds.click();
                    return run_rubber_band(s, draw, *colour, RedrawAfter::every_key);
                },
                [&] { return draw(*colour); }) != FailureOutcome::go_on) {
            hidden.leave_hidden();
            s.sounds.click();
            return ResumePoint::wait_key;
        }
        // Shown again at the centre.
        s.cursor.place(anchor);
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

// F3: an axis-parallel ellipse around the anchor whose bounding box has a
// corner at the cursor, previewed in the picture until it is confirmed.
#include <cstdlib>

#include "shell/commands.h"
#include "tools/tool_steps.h"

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

ResumePoint ellipse_tool(Program& program) {
    ProgramState& state = program.state;
    state.anchor = {state.cursor_x, state.cursor_y};
    if (ask_tool_colour(program, "ELLIPSE COLOR? ")) {
        program.clear_status_band();
        program.print_at(25, 1, "E L L I P S E !");
        program.show_cursor_readout();
        state.active_tool = ActiveTool::ellipse;
        program.toggle_cursor();
        program.take_snapshot();
        program.click();
        const auto draw = [&](int colour) {
            const EllipseShape shape =
                ellipse_shape(state.anchor, {state.cursor_x, state.cursor_y});
            program.check(program.platform.draw_arc(state.anchor.x, state.anchor.y, shape.radius,
                                                    colour, 0, 6.28, shape.aspect),
                          FailureSite::arc_draw);
        };
        run_rubber_band(program, draw, RedrawAfter::every_key);
        const bool keep = confirmed(program, "ELLIPSE OK  (Y/N) ");
        program.restore_snapshot();
        if (keep) draw(state.tool_colour);
        state.cursor_x = state.anchor.x;
        state.cursor_y = state.anchor.y;
        program.toggle_cursor();
    }
    program.reset_status_band();
    state.active_tool = ActiveTool::none;
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

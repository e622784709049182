// The eight cursor moves and the continuation of a tool after a move.
#include "shell/program.h"

namespace zadiriz {

namespace {
// Handles a key pressed while a tool is active, working on the key code, cursor position and step
// size held in the program's state. tool_key_handler() moves the cursor or runs the step rate
// command, then asks after_move_step() where the tool goes on. Nothing is drawn by the move
// itself.
constexpr int right_edge = screen_width - 1;
}

// Keeps other codes away from move_cursor(), which would ignore them silently; the same eight
// codes have to stand in both switches.
bool Program::is_move_code(int code) {
    using namespace key_codes;
    switch (code) {
        case up:
        case down:
        case left:
        case right:
        case home:
        case page_up:
        case end:
        case page_down: return true;
        default: return false;
    }
}

// A position that passes an edge goes to the opposite edge exactly; the
// diagonals always move two across and one up or down, whatever the step.
void Program::move_cursor(int code) {
    // References, so the steps below write straight into the state. A coordinate may lie outside
    // the drawing area for a moment, but the edge test brings it back before the case ends.
    int& x = state.cursor_x;
    int& y = state.cursor_y;
    const int step = state.step_size;
    switch (code) {
        case key_codes::up:
            y -= step;
            if (y < 0) y = drawing_area_bottom;
            break;
        case key_codes::down:
            y += step;
            if (y > drawing_area_bottom) y = 0;
            break;
        case key_codes::left:
            x -= step;
            // With step 10, x = 4 becomes -6 and then 319, whatever the size of the overshoot.
            if (x < 0) x = right_edge;
            break;
        case key_codes::right:
            x += step;
            if (x > right_edge) x = 0;
            break;
        case key_codes::home:
            x -= 2;
            y -= 1;
            if (x < 0) {
                x = right_edge;
                y = drawing_area_bottom;
            } else if (y < 0) {
                y = drawing_area_bottom;
            }
            break;
        case key_codes::page_up:
            x += 2;
            y -= 1;
            // The side edge is tested first and decides y as well: (318, 50) gives x = 320 and
            // ends at (0, 191), although y had not passed the top. Only when x stays inside is y
            // tested by itself.
            if (x > right_edge) {
                x = 0;
                y = drawing_area_bottom;
            } else if (y < 0) {
                y = drawing_area_bottom;
            }
            break;
        case key_codes::end:
            x -= 2;
            y += 1;
            if (x < 0) {
                x = right_edge;
                y = 0;
            } else if (y > drawing_area_bottom) {
                y = 0;
            }
            break;
        case key_codes::page_down:
            x += 2;
            y += 1;
            if (x > right_edge) {
                x = 0;
                y = 0;
            } else if (y > drawing_area_bottom) {
                y = 0;
            }
            break;
        default: break;
    }
}

// Line, box and text have a step of their own to do after a move; with another tool the wait for a
// key simply resumes.
ToolContinue Program::after_move_step() const {
    switch (state.active_tool) {
        case ActiveTool::line:
        case ActiveTool::box:
        case ActiveTool::text: return ToolContinue::after_move;
        default: return ToolContinue::key_wait;
    }
}

ToolContinue Program::tool_key_handler() {
    if (is_move_code(state.key_code)) {
        move_cursor(state.key_code);
        return after_move_step();
    }
    // A new step size leaves the position alone but continues as a move does, so line, box and
    // text run their after-move step here too.
    if (state.key_code == key_codes::f7) {
        step_rate_command();
        return after_move_step();
    }
    return ToolContinue::key_wait;
}

}  // namespace zadiriz

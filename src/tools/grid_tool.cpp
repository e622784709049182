// SPDX-License-Identifier: GPL-2.0-or-later
// Ctrl+F8: evenly spaced lines inside the block. The cursor plays no part.
#include <string_view>

#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

// The order follows the letters "HVB" in ask_mode, whose index is cast to this type, so both must
// change together.
enum class GridMode { horizontal, vertical, both };

// Needs a spacing of at least 1: with 0 the loops would never advance and the remainders would
// divide by zero.
void draw_grid(const PatternTools& s, int colour, int spacing, GridMode mode) {
    const int left = s.patterns.block().left, top = s.patterns.block().top;
    const int width = s.patterns.block().width, height = s.patterns.block().height;
    // With both, the lines stop at the last crossing so that no line sticks
    // out of the last whole cell.
    const bool cut = mode == GridMode::both;
    if (mode != GridMode::vertical) {
        // With width 50 and spacing 8 the remainder is 2, so the horizontals end at left + 48,
        // where the last vertical stands.
        const int right = left + width - (cut ? width % spacing : 0);
        // The far edge belongs to the block: height 40 and spacing 8 give six lines, at offsets 0
        // to 40.
        for (int j = 0; j <= height; j += spacing)
            s.canvas.draw_line(left, top + j, right, top + j, colour);
    }
    if (mode != GridMode::horizontal) {
        const int bottom = top + height - (cut ? height % spacing : 0);
        for (int j = 0; j <= width; j += spacing)
            s.canvas.draw_line(left + j, top, left + j, bottom, colour);
    }
}

// 0 when escaped.
int ask_spacing(const DrawingTools& s) {
    return ask_until_taken(s, on_cleared_band(s, "GRID SPACE (1 to 99) "), 2,
                           [](const std::string& answer) -> std::optional<int> {
                               const double value = numeric_value(answer);
                               // Tested before rounding, so .6 is turned down instead of becoming
                               // 1, and 0 stays free to mean escaped.
                               if (value < 1) return std::nullopt;
                               return round_to_whole(value);
                           })
        .value_or(0);
}

bool ask_mode(const DrawingTools& s, GridMode& mode) {
    const auto found = ask_choice(s, "GRID (H)orz. (V)ert. (B)oth ", "HVB");
    if (!found) return false;
    mode = static_cast<GridMode>(*found);
    return true;
}

}  // namespace

ResumePoint grid_tool(const PatternTools& s) {
    int spacing = 0;
    GridMode mode = GridMode::horizontal;
    const std::optional<int> colour = ask_colour(s, "GRID COLOR? ");
    if (colour) spacing = ask_spacing(s);
    // Esc at the colour or the spacing leaves spacing at 0, which skips both the mode question and
    // the drawing.
    if (spacing > 0 && ask_mode(s, mode)) {
        const CursorHidden hidden(s.cursor);
        commit_change(s.history, s.input, "GRID OK  (Y/N)? ",
                      [&] { draw_grid(s, *colour, spacing, mode); });
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

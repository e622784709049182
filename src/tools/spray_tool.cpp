// SPDX-License-Identifier: GPL-2.0-or-later
// F9: shades an enclosed area with a regular lattice of dots whose origin
// is the cursor. There is no randomness: the same picture and answers
// always give the same dots.
#include "tools/spray_tool.h"

#include <string_view>

#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

class SprayWalk {
  public:
    SprayWalk(DrawingCanvas& platform, int colour, int border, int spacing)
        : platform_(platform), colour_(colour), border_(border), spacing_(spacing) {}

    void run(int x, int y) {
        if (!right_pass(x, y)) return;
        // The left pass starts one spacing left of the cursor, and only when
        // the pixels in between leave the way open.
        for (int d = 1; d < spacing_; ++d)
            if (platform_.read_pixel(x - d, y) == border_) return;
        left_pass(x - spacing_, y);
    }

  private:
    static bool in_drawing_area(int x, int y) {
        return x >= 0 && x < screen_width && y >= 0 && y <= drawing_area_bottom;
    }

    // Reads the pixels at distances 1 to spacing from (x, y) in a direction.
    // Off the screen read_pixel gives -1, which is never the border; the
    // status band is read like the picture.
    bool run_blocked(int x, int y, int dx, int dy) const {
        for (int d = 1; d <= spacing_; ++d)
            if (platform_.read_pixel(x + d * dx, y + d * dy) == border_) return true;
        return false;
    }

    // Down and then up the column from its head. False when the walk stopped.
    bool column(int x, int y) {
        for (const int dy : {1, -1}) {
            int py = y;
            while (!run_blocked(x, py, 0, dy)) {
                py += dy * spacing_;
                if (!in_drawing_area(x, py)) return false;
                platform_.set_pixel(x, py, colour_);
            }
        }
        return true;
    }

    // False when the walk stopped at the edge, true when a border ended it.
    bool right_pass(int px, int y) {
        for (;;) {
            if (platform_.read_pixel(px, y) == border_) return true;
            platform_.set_pixel(px, y, colour_);
            if (!column(px, y)) return false;
            if (run_blocked(px, y, 1, 0)) return true;
            px += spacing_;
            if (!in_drawing_area(px, y)) return false;
        }
    }

    // The first column may lie left of the screen: its head is then not
    // drawn and its first step down stops the walk.
    void left_pass(int px, int y) {
        for (;;) {
            if (platform_.read_pixel(px, y) == border_) return;
            platform_.set_pixel(px, y, colour_);
            if (!column(px, y)) return;
            if (run_blocked(px, y, -1, 0)) return;
            px -= spacing_;
            if (!in_drawing_area(px, y)) return;
        }
    }

    DrawingCanvas& platform_;
    const int colour_;
    const int border_;
    const int spacing_;
};

// Light, medium and dark, in the order of the question's letters.
constexpr std::string_view density_letters = "LMD";
constexpr int density_spacings[] = {6, 4, 2};

}  // namespace

void spray_walk(DrawingCanvas& platform, int x, int y, int colour, int border, int spacing) {
    SprayWalk(platform, colour, border, spacing).run(x, y);
}

ResumePoint spray_tool(const DrawingTools& s) {
    const auto end = [&s] {
        s.band.beep_and_reset();
        return ResumePoint::show_readout;
    };
    const std::optional<int> colour = ask_colour(s, "SPRAY COLOR? ");
    if (!colour) return end();
    const std::optional<int> border = ask_colour(s, "BORDER COLOR? ");
    if (!border) return end();

    const std::optional<std::size_t> density =
        ask_choice(s, "SPRAY (L)t. (M)ed. (D)k. ", density_letters);
    if (!density) return end();
    const int spacing = density_spacings[*density];

    {
        const CursorHidden hidden(s.cursor);
        commit_change(s.history, s.input, "SPRAY JOB OK  (Y/N) ", [&] {
            spray_walk(s.canvas, s.cursor.x(), s.cursor.y(), *colour, *border, spacing);
        });
    }
    return end();
}

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+E: sets the whole screen, or a rectangle spanned with the cursor, to
// colour 0.
#include "interaction/commands.h"
#include "interaction/kept_screen.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

enum class EraseMode { escaped, all, part };

// Enter alone is a part.
EraseMode ask_mode(const DrawingTools& s) {
    const auto found = ask_choice(s, "ERASE (A)ll (P)art ", "PA");
    if (!found) return EraseMode::escaped;
    return *found == 0 ? EraseMode::part : EraseMode::all;
}

// The rectangle between the anchor and the cursor, with an outline in
// colour 3 as its preview; the cursor shows on the outline's moving corner.
// Runs after the snapshot is taken, which repairs what the previews crossed.
void erase_part(const DrawingTools& s, Point anchor) {
    DrawingCanvas& canvas = s.canvas;
    const auto outline = [&](int colour) {
        canvas.draw_box(s.cursor.x(), s.cursor.y(), anchor.x, anchor.y, colour);
    };
    // Moves, F7 and every other extended key alike go on at the redraw.
    const LoopEnd end = follow_cursor_until_enter(s, {[&] { outline(0); },
                                                      [&](bool) {
                                                          outline(3);
                                                          s.band.show_cursor_readout();
                                                          s.cursor.toggle();
                                                      }});
    s.history.take_back();
    if (end == LoopEnd::enter) canvas.fill_box(s.cursor.x(), s.cursor.y(), anchor.x, anchor.y, 0);
}

}  // namespace

ResumePoint erase_tool(const DrawingTools& s) {
    const Point anchor = s.cursor.position();
    const EraseMode mode = ask_mode(s);
    if (mode == EraseMode::escaped) {
        // The cursor was never hidden and has not moved.
        s.band.beep_and_reset();
        return ResumePoint::show_readout;
    }
    if (mode == EraseMode::part) {
        s.band.beep_and_clear();
        s.band.print(1, "E  R  A  S  E  !");
        s.band.show_cursor_readout();
    }
    s.cursor.toggle();
    commit_change(s.history, s.input, "ERASURE OK  (Y/N) ", [&] {
        if (mode == EraseMode::all) {
            const VideoMemory before = s.canvas.video();
            s.text_screen.clear_screen();
            put_back_colour_tag(s.canvas, before);
        } else {
            erase_part(s, anchor);
        }
    });
    return finish_at_anchor(s, anchor);
}

}  // namespace zadiriz

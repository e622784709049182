// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+G: freehand drawing. Every move first sets the pixel the cursor is
// leaving to the dot colour, so the cursor leaves a trail behind it.
#include "help/help_viewer.h"
#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

constexpr int dot_graphics_help_page = 6;

void show_title(const DrawingTools& s) {
    s.band.beep_and_clear();
    s.band.print(1, "DOT x DOT GRAPHICS");
    s.band.show_cursor_readout();
}

void ask_dot_colour(const DrawingTools& s, int& dot_colour) {
    s.band.beep_and_reset();
    s.band.print(23, "DOT COLOR? ");
    const std::string answer = s.input.read_colour_digit();
    if (!is_escape(answer)) dot_colour = colour_of(answer);
    show_title(s);
}

}  // namespace

ResumePoint dot_graphics(const DriveTools& s) {
    int dot_colour = 0;
    show_title(s);
    (void)commit_drawing(s, "DOT GRAPHICS OK  (Y/N) ", [&] {
        for (;;) {
            const CursorInput input = s.keys.wait_key_or_pointer();
            if (Cursor::is_move(input)) {
                // The dot replaces the cursor's mark, so no toggle is needed.
                s.cursor.plot(dot_colour);
                s.cursor.move(input);
                s.cursor.toggle();
                s.band.show_cursor_readout();
                continue;
            }
            const Key key = std::get<Key>(input);
            // Esc and every other ordinary key end the drawing.
            if (!key.extended()) break;
            if (key.code == alt_letter_code('D')) {
                ask_dot_colour(s, dot_colour);
            } else if (key.code == alt_letter_code('H')) {
                show_help_over_undo(s, dot_graphics_help_page);
            } else if (key.code == key_codes::f7) {
                step_rate_command(s);
            }
        }
    });
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

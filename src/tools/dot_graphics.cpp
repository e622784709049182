// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+G: freehand drawing. Every move first sets the pixel the cursor is
// leaving to the dot colour, so the cursor leaves a trail behind it.
#include "help/help_viewer.h"
#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

constexpr int dot_graphics_help_page = 6;

void show_title(const Services& s) {
    s.band.beep_and_clear();
    s.band.print(1, "DOT x DOT GRAPHICS");
    s.band.show_cursor_readout();
}

void ask_dot_colour(const Services& s, int& dot_colour) {
    s.band.beep_and_reset();
    s.band.print(23, "DOT COLOR? ");
    const std::string answer = s.input.read_colour_digit();
    if (!is_escape(answer)) dot_colour = colour_of(answer);
    show_title(s);
}

// The picture as help found it becomes the one a refusal restores: help
// overwrites the tool's undo. It is marked with the cursor hidden, as the
// tool's own is, so that a refusal cannot leave the cursor's mark behind in
// the picture.
void show_dot_graphics_help(const Services& s) {
    s.cursor.toggle();
    s.history.mark();
    show_help(s, dot_graphics_help_page);
    s.cursor.toggle();
}

}  // namespace

ResumePoint dot_graphics(const Services& s) {
    int dot_colour = 0;
    show_title(s);
    s.cursor.toggle();
    s.history.mark();
    s.cursor.toggle();

    for (;;) {
        const Key key = s.platform.wait_key_or_pointer();
        // Esc and every other ordinary key end the drawing.
        if (!key.extended()) break;
        if (Cursor::is_move(key.code)) {
            // The dot replaces the cursor's mark, so no toggle is needed.
            s.cursor.plot(dot_colour);
            s.cursor.move(key.code);
            s.cursor.toggle();
            s.band.show_cursor_readout();
        } else if (key.code == alt_letter_code('D')) {
            ask_dot_colour(s, dot_colour);
        } else if (key.code == alt_letter_code('H')) {
            show_dot_graphics_help(s);
        } else if (key.code == key_codes::f7) {
            step_rate_command(s);
        }
    }

    if (!s.input.confirmed("DOT GRAPHICS OK  (Y/N) ")) {
        // Off first, so the cursor knows its mark is gone with the dots;
        // the snapshot covers whatever the toggle left.
        s.cursor.toggle();
        s.history.take_back();
        s.cursor.toggle();
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

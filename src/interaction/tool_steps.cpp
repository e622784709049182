// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/tool_steps.h"

namespace zadiriz {

int colour_of(const std::string& digit) { return round_to_whole(numeric_value(digit)); }

std::optional<int> ask_colour(const Services& s, std::string_view question) {
    s.band.beep_and_clear_prompt_field();
    s.band.print(23, question);
    const std::string answer = s.input.read_colour_digit();
    if (is_escape(answer)) return std::nullopt;
    return colour_of(answer);
}

void run_rubber_band(const Services& s, const std::function<void(int colour)>& draw_figure,
                     int colour, RedrawAfter redraw) {
    for (;;) {
        const Key key = s.platform.wait_key_or_pointer();
        if (!key.extended()) {
            if (key.character == chars::enter || key.character == chars::escape) return;
            continue;
        }
        draw_figure(0);
        const bool followed = follow_cursor_key(s, key.code);
        if (followed || redraw == RedrawAfter::every_key) {
            draw_figure(colour);
            s.band.show_cursor_readout();
        }
    }
}

ResumePoint finish_at_anchor(const Services& s, Point anchor) {
    s.band.beep_and_reset();
    s.cursor.place(anchor);
    s.cursor.toggle();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+E: sets the whole screen, or a rectangle spanned with the cursor, to
// colour 0.
#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

enum class EraseMode { escaped, all, part };

EraseMode ask_mode(const Services& s) {
    for (;;) {
        s.band.beep_and_clear();
        s.band.print(1, "ERASE (A)ll (P)art ");
        const std::string answer = s.input.read_status_line(1);
        if (is_escape(answer)) return EraseMode::escaped;
        if (answer == "A") return EraseMode::all;
        if (answer.empty() || answer == "P") return EraseMode::part;
    }
}

// The rectangle between the anchor and the cursor, with an outline in
// colour 3 as its preview; the cursor shows on the outline's moving corner.
// Runs after the snapshot is taken, which repairs what the previews crossed.
void erase_part(const Services& s, Point anchor) {
    Platform& platform = s.platform;
    for (;;) {
        const Key key = platform.wait_key_or_pointer();
        if (key.character == chars::enter) {
            s.history.take_back();
            platform.fill_box(s.cursor.x, s.cursor.y, anchor.x, anchor.y, 0);
            return;
        }
        if (key.character == chars::escape) {
            s.history.take_back();
            return;
        }
        if (!key.extended()) continue;
        platform.draw_box(s.cursor.x, s.cursor.y, anchor.x, anchor.y, 0);
        // Moves, F7 and every other extended key alike go on at the redraw.
        (void)follow_cursor_key(s, key.code);
        platform.draw_box(s.cursor.x, s.cursor.y, anchor.x, anchor.y, 3);
        s.band.show_cursor_readout();
        s.cursor.toggle();
    }
}

}  // namespace

ResumePoint erase_tool(const Services& s) {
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
        if (mode == EraseMode::all)
            s.platform.clear_screen();
        else
            erase_part(s, anchor);
    });
    return finish_at_anchor(s, anchor);
}

}  // namespace zadiriz

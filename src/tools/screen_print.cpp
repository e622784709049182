// SPDX-License-Identifier: GPL-2.0-or-later
// The print command (Ctrl+F2): a clean screen for the host's screen dump.
// The program only prepares the screen and waits; during the last wait the
// user dumps it (the window's Print Screen key writes it as a PNG).
#include "help/help_viewer.h"
#include "interaction/commands.h"

namespace zadiriz {

namespace {
constexpr int print_help_page = 3;
}

ResumePoint print_command(const DriveTools& s) {
    KeyInput& keys = s.keys;
    for (;;) {
        s.band.beep_and_clear();
        s.band.print(1, "Alt H>HELP  Esc>ABORT  Enter>continue");
        const Key key = keys.wait_key();
        if (key.extended() && key.code == alt_letter_code('H')) {
            show_help(s, print_help_page);
            continue;
        }
        if (!key.extended() && key.character == chars::escape) break;

        // The dump is taken during the last wait, without the cursor.
        const CursorHidden hidden(s.cursor);
        s.band.beep_and_clear();
        s.band.print(1, "READY PRINTER AND PRESS <Enter>");
        const Key ready = keys.wait_key();
        if (ready.extended() || ready.character != chars::escape) {
            s.band.beep_and_clear();
            s.sounds.click();
            keys.wait_key();
        }
        break;
    }
    s.band.beep_and_reset();
    s.band.show_cursor_readout();
    s.sounds.click();
    return ResumePoint::wait_key;
}

}  // namespace zadiriz

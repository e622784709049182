// SPDX-License-Identifier: GPL-2.0-or-later
// The two commands that end work on a picture: F2 saves it (and may end the
// program), F6 ends the program without saving.
#include "files/picture_file.h"
#include "interaction/commands.h"
#include "interaction/services.h"

namespace zadiriz {

ResumePoint save_command(const Services& s) {
    if (!rename_dialog(FileCommands(s))) return ResumePoint::show_cursor;
    // The saved image carries neither the cursor nor the status band.
    s.cursor.toggle();
    s.band.beep_and_clear();
    if (!save_picture(FileCommands(s), s.picture.name)) {
        s.band.beep_and_reset();
        return ResumePoint::show_cursor;
    }
    // Saved: the title drops its mark now, not after the question below.
    s.platform.show_document(s.picture.name, false);
    s.band.beep_and_clear();
    s.band.print(1, "RESTART PROGRAM  <Y / N> ? ");
    if (s.input.read_status_line(1) == "N") end_program(s.platform);
    s.band.beep_and_reset();
    return ResumePoint::show_cursor;
}

ResumePoint exit_command(const Services& s) {
    if (!s.input.confirmed("EXIT PROGRAM <Y/N> ")) {
        s.band.beep_and_reset();
        return ResumePoint::show_readout;
    }
    end_program(s.platform);
}

}  // namespace zadiriz

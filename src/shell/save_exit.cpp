// The two commands that end work on a picture: F2 saves it (and may end the
// program), F6 ends the program without saving.
#include "files/picture_file.h"
#include "shell/commands.h"

namespace zadiriz {

ResumePoint save_command(Program& program) {
    if (!rename_dialog(program)) return ResumePoint::show_cursor;
    // The saved image carries neither the cursor nor the status band.
    program.toggle_cursor();
    program.clear_status_band();
    program.state.disk_failed = 0;
    save_picture(program, program.state.picture_name);
    if (program.state.disk_failed == 1) {
        program.reset_status_band();
        return ResumePoint::show_cursor;
    }
    program.clear_status_band();
    program.print_at(25, 1, "RESTART PROGRAM  <Y / N> ? ");
    if (program.read_status_line(1) == "N") program.end_program();
    program.reset_status_band();
    return ResumePoint::show_cursor;
}

ResumePoint exit_command(Program& program) {
    if (!confirmed(program, "EXIT PROGRAM <Y/N> ")) {
        program.reset_status_band();
        return ResumePoint::show_readout;
    }
    program.end_program();
}

}  // namespace zadiriz

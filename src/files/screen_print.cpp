// The print command (Ctrl+F2): a clean screen for the host's screen dump.
// The program only prepares the screen and waits; during the last wait the
// user dumps it (the window's Print Screen key writes it as a PNG).
#include "help/help_viewer.h"
#include "shell/commands.h"

namespace zadiriz {

namespace {
constexpr int print_help_page = 3;
}

ResumePoint print_command(Program& program) {
    Platform& platform = program.platform;
    for (;;) {
        program.clear_status_band();
        program.print_at(25, 1, "Alt H>HELP  Esc>ABORT  Enter>continue");
        const Key key = platform.wait_key();
        if (key.extended() && key.code == alt_letter_code('H')) {
            program.state.help_page = print_help_page;
            show_help(program);
            continue;
        }
        if (!key.extended() && key.character == chars::escape) break;

        program.toggle_cursor();
        program.clear_status_band();
        program.print_at(25, 1, "READY PRINTER AND PRESS <Enter>");
        const Key ready = platform.wait_key();
        if (!ready.extended() && ready.character == chars::escape) {
            program.toggle_cursor();
            break;
        }
        program.clear_status_band();
        program.click();
        platform.wait_key();
        program.toggle_cursor();
        break;
    }
    program.reset_status_band();
    program.show_cursor_readout();
    program.click();
    return ResumePoint::wait_key;
}

}  // namespace zadiriz

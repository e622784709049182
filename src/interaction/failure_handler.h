// Failure sites and the points a failure can resume at. The handler itself
// (Program::fail) is one table in failure_handler.cpp.
#pragma once

#include <string_view>

namespace zadiriz {

// Every step that can fail, with the number that fatal_exit prints. The
// numbers are grouped by subsystem so that a report names the command:
//   1000s  sites the handler tells apart (its table matches on them)
//   2000s  pictures and the window        3000s  patterns and the block
//   4000s  text and fonts                 5000s  help and directory
//   6000s  drawing tools and sound
enum class FailureSite : int {
    directory_listing = 1000,
    startup_load = 1100,
    picture_load = 1200,
    help_open = 1300,
    pattern_load = 1400,
    font_open = 1500,
    font_width_read = 1510,
    font_glyph_read = 1520,

    picture_save = 2000,
    close_save = 2010,
    pattern_save = 3000,
    pattern_stamp = 3100,
    pattern_capture = 3200,
    draw_commands = 4000,
    glyph_draw = 4010,
    help_read = 5000,
    directory_free_space = 5100,
    directory_other = 5200,
    arc_draw = 6000,
    tone = 6100,
};

inline int site_number(FailureSite site) { return static_cast<int>(site); }

// Where the failure handler sends the program when it does not simply go on
// with the step after the failed one. Each is caught by the routine that
// owns the point; the command loop catches whatever reaches it.
enum class FailureResume {
    setup_dialog_restart,  // the setup dialog from its re-do point
    load_command_start,    // "LOAD A FILE <Y/N> " again
    help_exit,             // back to the picture, then to the help's caller
    pattern_stamp_end,     // click, then the command loop's key wait
    command_loop_readout,  // resume_show_readout
    font_question,         // the text tool's font question
};

// Thrown by the failure handler to reach a resume point.
struct CommandUnwind {
    FailureResume to;
};

}  // namespace zadiriz

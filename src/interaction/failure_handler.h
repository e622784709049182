// The one failure handler, every failure site and the points a failure can
// resume at. The handler's rows are one table in failure_handler.cpp.
#pragma once

#include "platform/failure_codes.h"
#include "platform/platform.h"
#include "shell/status_band.h"

namespace zadiriz {

// Every step that can fail, with the number that fatal_exit prints. The
// numbers are grouped by subsystem so that a report names the command:
//   1000s  sites the handler tells apart (its table matches on them)
//   2000s  pictures and the window        3000s  patterns and the block
//   4000s  text and fonts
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

// How a failure that did not unwind ended.
enum class FailureOutcome {
    go_on,        // nothing more to do: the next step follows
    disk_failed,  // a disk failure the user can mend was reported
};

class FailureHandler {
  public:
    FailureHandler(Platform& platform, StatusBand& band) : platform_(platform), band_(band) {}

    // Until the setup dialog installs the handler, every failure is fatal.
    void install() { installed_ = true; }

    // Hands a failure to the handler's table. Returns when the handler goes
    // on with the step after the failed one; otherwise it throws to the
    // resume point its row names (CommandUnwind) or ends the program.
    FailureOutcome report(int code, FailureSite site);
    // report() for a platform operation's result when it failed.
    FailureOutcome check(int code, FailureSite site) {
        return code == 0 ? FailureOutcome::go_on : report(code, site);
    }
    [[noreturn]] void fatal_exit(int code, FailureSite site);

  private:
    Platform& platform_;
    StatusBand& band_;
    bool installed_ = false;
};

// The common end of the program, and the last resort of the handler.
[[noreturn]] void end_program(Platform& platform);

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// The one failure handler, every failure site and the outcomes a failure
// can end in. The handler's rows are one table in failure_handler.cpp.
#pragma once

#include "interaction/status_band.h"
#include "platform/failure_codes.h"
#include "platform/platform.h"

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
    glyph_draw = 1530,

    picture_save = 2000,
    close_save = 2010,
    pattern_save = 3000,
    pattern_stamp = 3100,
    pattern_capture = 3200,
    arc_draw = 6000,
};

inline int site_number(FailureSite site) { return static_cast<int>(site); }

// How a reported failure ended: what the failed step's caller does next.
// A caller that does not own an outcome returns it to its own caller, up to
// the routine that does; nothing unwinds.
enum class FailureOutcome {
    go_on,          // nothing more to do: the next step follows
    disk_failed,    // a disk failure the user can mend was reported
    ask_again,      // the load command's or the text tool's question again
    restart_setup,  // the setup dialog from its re-do point
    end_command,    // the command ends; the loop shows the readout
    leave_help,     // back to the picture, then to the help's caller
    // The command ends at once, its change neither asked about nor taken
    // back; a click, then the command loop's key wait.
    end_at_key_wait,
};

class FailureHandler {
  public:
    FailureHandler(Platform& platform, StatusBand& band, Sounds& sounds)
        : platform_(platform), band_(band), sounds_(sounds) {}

    // Until the setup dialog installs the handler, every failure is fatal.
    void install() { installed_ = true; }

    // Hands a failure to the handler's table and returns what its row says
    // the failed step's caller does next; the last resort ends the program.
    [[nodiscard]] FailureOutcome report(int code, FailureSite site);
    // report() for a platform operation's result when it failed.
    [[nodiscard]] FailureOutcome check(int code, FailureSite site) {
        return code == 0 ? FailureOutcome::go_on : report(code, site);
    }
    [[noreturn]] void fatal_exit(int code, FailureSite site);

  private:
    Platform& platform_;
    StatusBand& band_;
    Sounds& sounds_;
    bool installed_ = false;
};

// The common end of the program, and the last resort of the handler.
[[noreturn]] void end_program(Platform& platform);

}  // namespace zadiriz

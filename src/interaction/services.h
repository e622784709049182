// SPDX-License-Identifier: GPL-2.0-or-later
// What a command works with. The program owns each service and wires them
// once; a command is a routine over these references that ends by naming
// where the command loop resumes, and uses only the services it needs. A new
// tool is one file with such a routine and one row of the key table in
// interaction/commands.def, which declares it too.
#pragma once

#include "interaction/cursor.h"
#include "interaction/failure_handler.h"
#include "interaction/fonts.h"
#include "interaction/pattern_state.h"
#include "interaction/picture_file_state.h"
#include "interaction/picture_history.h"
#include "interaction/sounds.h"
#include "interaction/status_band.h"
#include "interaction/typed_input.h"
#include "platform/platform.h"

namespace zadiriz {

// The three ways back into the command loop.
enum class ResumePoint {
    show_cursor,   // toggle the cursor, show the readout, then wait for a key
    show_readout,  // show the readout, then wait for a key
    wait_key,      // wait for a key, nothing redrawn
};

// Each facet of the machine (platform/facets.h) is also the platform, named
// for what it does; a command that uses only some names only those.
struct Services {
    Platform& platform;
    DrawingCanvas& canvas;
    TextScreen& text_screen;
    KeyInput& keys;
    Speaker& speaker;
    DriveAccess& drives;
    Cursor& cursor;
    Sounds& sounds;
    StatusBand& band;
    TypedInput& input;
    FailureHandler& failures;
    PictureHistory& history;
    PictureFile& picture;
    Patterns& patterns;
    Fonts& fonts;
};

using Command = ResumePoint (*)(const Services&);

// F7: asks the number of pixels an arrow key moves the cursor.
void step_rate_command(const Services& s);

// The keys a tool hands on while the cursor spans its figure: an arrow key
// or the mouse moves the cursor, F7 asks the step rate. True for those,
// after which the figure follows the cursor; false for every other key,
// which does nothing.
bool follow_cursor_key(const Services& s, const CursorInput& input);

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// What each family of commands works with: a bundle of references, one per
// family, built from the program's services (interaction/services.h) by the
// key table when the command's key comes. A command names the bundle of its
// family in its row of interaction/commands.def and sees only that; the
// tool kit and the other inner steps take the narrowest bundle they need,
// which every wider one is too.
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
#include "platform/facets.h"

namespace zadiriz {

struct Services;

// The three ways back into the command loop.
enum class ResumePoint {
    show_cursor,   // toggle the cursor, show the readout, then wait for a key
    show_readout,  // show the readout, then wait for a key
    wait_key,      // wait for a key, nothing redrawn
};

// The rubber-band and drawing tools: the picture, the keys and the tones,
// the cursor, the status band and its answers, the failure handler and the
// picture's history.
struct DrawingTools {
    explicit DrawingTools(const Services& s);
    DrawingCanvas& canvas;
    TextScreen& text_screen;
    KeyInput& keys;
    Speaker& speaker;
    Cursor& cursor;
    Sounds& sounds;
    StatusBand& band;
    TypedInput& input;
    FailureHandler& failures;
    PictureHistory& history;
};

// The tools that also reach the drives: help (its files are there) and the
// tools that open it in the middle (dot graphics, the screen dump).
struct DriveTools : DrawingTools {
    explicit DriveTools(const Services& s);
    DriveAccess& drives;
};

// The commands on whole picture files: also the picture's name.
struct FileCommands : DriveTools {
    explicit FileCommands(const Services& s);
    PictureFile& picture;
};

// The text tool: also the loaded font.
struct TextTools : DriveTools {
    explicit TextTools(const Services& s);
    Fonts& fonts;
};

// The pattern and block commands, and the tools that work inside the
// block: also the pattern buffer and the block.
struct PatternTools : DriveTools {
    explicit PatternTools(const Services& s);
    Patterns& patterns;
};

// F7: asks the number of pixels an arrow key moves the cursor.
void step_rate_command(const DrawingTools& s);

// The keys a tool hands on while the cursor spans its figure: an arrow key
// or the mouse moves the cursor, F7 asks the step rate. True for those,
// after which the figure follows the cursor; false for every other key,
// which does nothing.
bool follow_cursor_key(const DrawingTools& s, const CursorInput& input);

}  // namespace zadiriz

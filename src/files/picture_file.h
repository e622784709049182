// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that save and load whole pictures; the file format itself is
// formats/picture_format.h, the picture's name interaction/picture_file_state.h.
#pragma once

#include <string>

#include "formats/picture_format.h"
#include "interaction/failure_handler.h"
#include "interaction/picture_file_state.h"
#include "platform/facets.h"
#include "platform/video_memory.h"

namespace zadiriz {

struct FileCommands;

// Writes `video` to the named file, replacing an old one only when the new
// one is whole. A failure goes to the failure handler at `site`; on success
// the drawing counts as saved. False when the handler reported a disk
// failure.
bool save_picture(const FileCommands& s, const std::string& name, const VideoMemory& video,
                  FailureSite site = FailureSite::picture_save);
// The whole display memory as it stands.
bool save_picture(const FileCommands& s, const std::string& name);

// Reads the named picture file into display memory as decode_picture says;
// a whole picture with a colour tag also sets its colours.
// A file without the marker fails with 54 before anything changes; a file
// that ends early, or whose reading failed midway, fails with 62 and leaves
// the bytes read so far on the screen. Failures go to the failure handler at
// `site`, whose outcome is returned (go_on after a load).
FailureOutcome load_picture(const FileCommands& s, const std::string& name, FailureSite site);

// A picture that carries a colour tag (formats/colour_tag.h) is shown in
// its colours: after a load, the palette and background are the tag's. An
// untagged picture leaves them as they are.
void show_in_tagged_colours(DrawingCanvas& canvas);
// While a tagged picture is in display memory, its tag follows the colours
// shown (F8, Alt+C), so that a save keeps them. Display memory without a
// tag is left byte for byte as it is.
void keep_colour_tag_current(const TextScreen& screen, DrawingCanvas& canvas);

// Asks whether the picture's name is to be changed before a save. False when
// the user pressed Esc: the caller's command is abandoned (the cursor has
// been taken off and the legend put back; the caller resumes at show_cursor).
bool rename_dialog(const FileCommands& s);

}  // namespace zadiriz

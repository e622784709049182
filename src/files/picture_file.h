// The commands that save and load whole pictures; the file format itself is
// formats/picture_format.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/picture_format.h"
#include "interaction/failure_handler.h"
#include "platform/video_memory.h"

namespace zadiriz {

class Program;

// Writes `video` to the named file, replacing an old one only when the new
// one is whole. A failure goes to the failure handler at `site`; on success
// the drawing counts as saved.
void save_picture(Program& program, const std::string& name, const VideoMemory& video,
                  FailureSite site = FailureSite::picture_save);
// The whole display memory as it stands.
void save_picture(Program& program, const std::string& name);

// Reads the named picture file into display memory as decode_picture says.
// A file without the marker fails with 54 before anything changes; a file
// that ends early fails with 62 (or the host's read failure) and leaves the
// bytes read so far on the screen. Failures go to the failure handler at
// `site`.
void load_picture(Program& program, const std::string& name, FailureSite site);

// Asks whether picture_name is to be changed before a save. False when the
// user pressed Esc: the caller's command is abandoned (the cursor has been
// taken off and the legend put back; the caller resumes at show_cursor).
bool rename_dialog(Program& program);

}  // namespace zadiriz

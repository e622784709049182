// The commands that live in their own files, as the key table calls them.
#pragma once

#include "shell/program.h"

namespace zadiriz {

// F2: rename, save, then offer to go on drawing.
ResumePoint save_command(Program& program);
// F6: ends the program without saving once the user agrees.
ResumePoint exit_command(Program& program);
// Ctrl+F1: asks for a name and loads that picture, asking again after any
// failure until a load succeeds or the user declines.
ResumePoint load_command(Program& program);

}  // namespace zadiriz

// The commands that live in their own files, as the key table calls them.
#pragma once

#include "shell/program.h"

namespace zadiriz {

// Ctrl+F2: the clean screen for a screen dump, and its waits.
ResumePoint print_command(Program& program);
// Alt+D: the picture and pattern files of a drive, with its free space.
ResumePoint directory_command(Program& program);
// Alt+H: the help pages from page 1.
ResumePoint help_command(Program& program);
// Alt+T: writing with the vector fonts.
ResumePoint text_tool(Program& program);

}  // namespace zadiriz

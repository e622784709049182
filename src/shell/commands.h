// The commands that live in their own files, as the key table calls them.
#pragma once

#include "shell/program.h"

namespace zadiriz {

// Drawing tools.
ResumePoint paint_tool(Program& program);    // F5
ResumePoint spray_tool(Program& program);    // F9
ResumePoint erase_tool(Program& program);    // Alt+E
ResumePoint dot_graphics(Program& program);  // Alt+G

}  // namespace zadiriz

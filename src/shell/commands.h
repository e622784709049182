// The commands that live in their own files, as the key table calls them.
#pragma once

#include "shell/program.h"

namespace zadiriz {

// Rubber-band tools.
ResumePoint line_tool(Program& program);
ResumePoint box_tool(Program& program);
ResumePoint circle_tool(Program& program);
ResumePoint ellipse_tool(Program& program);

}  // namespace zadiriz

// The commands that live in their own files, as the key table calls them.
#pragma once

#include "shell/program.h"

namespace zadiriz {

// Alt+T: writing with the vector fonts.
ResumePoint text_tool(Program& program);

}  // namespace zadiriz

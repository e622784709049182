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
// Patterns and the block.
ResumePoint pattern_tool(Program& program);          // Alt+S
ResumePoint block_tool(Program& program);            // Ctrl+F7
ResumePoint stamp_pattern_and(Program& program);     // Alt+I
ResumePoint stamp_pattern_or(Program& program);      // Alt+O
ResumePoint stamp_pattern_xor(Program& program);     // Alt+P
ResumePoint load_pattern_command(Program& program);  // Ctrl+F3
ResumePoint save_pattern_command(Program& program);  // Ctrl+F4

// Tools that work inside the block, and the picture inversion.
ResumePoint grid_tool(Program& program);               // Ctrl+F8
ResumePoint colour_change_command(Program& program);   // Ctrl+F5
ResumePoint invert_block_command(Program& program);    // Ctrl+F9
ResumePoint invert_picture_command(Program& program);  // Ctrl+F10
// Rubber-band tools.
ResumePoint line_tool(Program& program);
ResumePoint box_tool(Program& program);
ResumePoint circle_tool(Program& program);
ResumePoint ellipse_tool(Program& program);
// Drawing tools.
ResumePoint paint_tool(Program& program);    // F5
ResumePoint spray_tool(Program& program);    // F9
ResumePoint erase_tool(Program& program);    // Alt+E
ResumePoint dot_graphics(Program& program);  // Alt+G
// F2: rename, save, then offer to go on drawing.
ResumePoint save_command(Program& program);
// F6: ends the program without saving once the user agrees.
ResumePoint exit_command(Program& program);
// Ctrl+F1: asks for a name and loads that picture, asking again after any
// failure until a load succeeds or the user declines.
ResumePoint load_command(Program& program);

}  // namespace zadiriz

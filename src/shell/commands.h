// SPDX-License-Identifier: GPL-2.0-or-later
// The commands that live in their own files, as the key table calls them.
// Each takes the services (shell/services.h) and uses only those it needs;
// a new command is declared here, defined in a file of its own and given a
// row of the key table in command_loop.cpp.
#pragma once

#include "shell/services.h"

namespace zadiriz {

// Ctrl+F2: the clean screen for a screen dump, and its waits.
ResumePoint print_command(const Services& s);
// Alt+D: the picture and pattern files of a drive, with its free space.
ResumePoint directory_command(const Services& s);
// Alt+H: the help pages from page 1.
ResumePoint help_command(const Services& s);
// Alt+T: writing with the vector fonts.
ResumePoint text_tool(const Services& s);
// Patterns and the block.
ResumePoint pattern_tool(const Services& s);          // Alt+S
ResumePoint block_tool(const Services& s);            // Ctrl+F7
ResumePoint stamp_pattern_and(const Services& s);     // Alt+I
ResumePoint stamp_pattern_or(const Services& s);      // Alt+O
ResumePoint stamp_pattern_xor(const Services& s);     // Alt+P
ResumePoint load_pattern_command(const Services& s);  // Ctrl+F3
ResumePoint save_pattern_command(const Services& s);  // Ctrl+F4

// Tools that work inside the block, and the picture inversion.
ResumePoint grid_tool(const Services& s);               // Ctrl+F8
ResumePoint colour_change_command(const Services& s);   // Ctrl+F5
ResumePoint invert_block_command(const Services& s);    // Ctrl+F9
ResumePoint invert_picture_command(const Services& s);  // Ctrl+F10
// Rubber-band tools.
ResumePoint line_tool(const Services& s);
ResumePoint box_tool(const Services& s);
ResumePoint circle_tool(const Services& s);
ResumePoint ellipse_tool(const Services& s);
// Drawing tools.
ResumePoint paint_tool(const Services& s);    // F5
ResumePoint spray_tool(const Services& s);    // F9
ResumePoint erase_tool(const Services& s);    // Alt+E
ResumePoint dot_graphics(const Services& s);  // Alt+G
// F2: rename, save, then offer to go on drawing.
ResumePoint save_command(const Services& s);
// F6: ends the program without saving once the user agrees.
ResumePoint exit_command(const Services& s);
// Ctrl+F1: asks for a name and loads that picture, asking again after any
// failure until a load succeeds or the user declines.
ResumePoint load_command(const Services& s);

}  // namespace zadiriz

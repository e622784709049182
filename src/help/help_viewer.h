// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer: pages of the help files on the text screen.
#pragma once

namespace zadiriz {

struct DriveTools;

// Shows help file RIR-<first_page>.HLP (page 1 when out of range) and lets
// the user page through the eight files; returns with the graphics screen,
// the picture and the colours as they were.
void show_help(const DriveTools& s, int first_page);

// Help opened inside a tool whose change can still be refused. Help
// overwrites the tool's undo: the picture as help found it becomes the one
// a refusal puts back, marked without the cursor's mark in it (as the
// tool's own snapshot is) so that a refusal leaves no mark behind as
// drawing.
void show_help_over_undo(const DriveTools& s, int first_page);

}  // namespace zadiriz

// The help viewer: pages of the help files on the text screen.
#pragma once

namespace zadiriz {

class Program;

// Shows help file RIR-<help_page>.HLP and lets the user page through the
// eight files; returns with the graphics screen, the picture and the
// colours restored.
void show_help(Program& program);

}  // namespace zadiriz

// The dialog after the title: which picture to load, whether to load it now
// and under which name to save, then the way into drawing.
#pragma once

namespace zadiriz {

class Program;

// Runs from the cleared yellow-on-blue text screen until the user ends the
// program with X or the command loop ends it. A failed start-up load comes
// back here and asks everything again.
void setup_dialog(Program& program);

}  // namespace zadiriz

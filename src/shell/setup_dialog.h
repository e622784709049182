// SPDX-License-Identifier: GPL-2.0-or-later
// The dialog after the title: which picture to load, whether to load it now
// and under which name to save, then the way into drawing.
#pragma once

namespace zadiriz {

struct Services;

// Runs from the cleared yellow-on-blue text screen to the first help page
// and back, ready for the command loop; X ends the program instead. A
// failed start-up load comes back here and asks everything again.
void setup_dialog(const Services& s);

}  // namespace zadiriz

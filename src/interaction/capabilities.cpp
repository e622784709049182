// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/capabilities.h"

#include "interaction/services.h"

namespace zadiriz {

// Binds references and copies no service, so a bundle is cheap to build for one command but must
// not outlive the services behind it.
DrawingTools::DrawingTools(const Services& s)
    : canvas(s.canvas),
      text_screen(s.text_screen),
      keys(s.keys),
      speaker(s.speaker),
      cursor(s.cursor),
      sounds(s.sounds),
      band(s.band),
      input(s.input),
      failures(s.failures),
      history(s.history) {}

// The base is built from the same s, so a step taking the narrower bundle works on the same
// objects.
DriveTools::DriveTools(const Services& s) : DrawingTools(s), drives(s.drives) {}

FileCommands::FileCommands(const Services& s) : DriveTools(s), picture(s.picture) {}

TextTools::TextTools(const Services& s) : DriveTools(s), fonts(s.fonts) {}

PatternTools::PatternTools(const Services& s) : DriveTools(s), patterns(s.patterns) {}

}  // namespace zadiriz

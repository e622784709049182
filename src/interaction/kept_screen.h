// SPDX-License-Identifier: GPL-2.0-or-later
// Help and the directory show a text screen in place of the picture. They
// keep the graphics screen as it stood (Platform::screen()) and come back
// through return_to_graphics; the tools' undo snapshot is left alone.
#pragma once

#include "platform/platform.h"

namespace zadiriz {

// The graphics screen again, as a mode change leaves it (video memory
// cleared), with the kept picture's shown bytes and its colours put back.
void return_to_graphics(Platform& platform, const ScreenState& kept);

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// Help and the directory show a text screen in place of the picture. They
// keep the graphics screen as it stood (Platform::screen()) and come back
// through return_to_graphics; the tools' undo snapshot is left alone.
#pragma once

#include "platform/platform.h"

namespace zadiriz {

// The graphics screen again, as a mode change leaves it (video memory
// cleared), with the kept picture's shown bytes and its colours put back.
void return_to_graphics(TextScreen& screen, DrawingCanvas& canvas, const ScreenState& kept);

// Puts back the colour tag (formats/colour_tag.h) that `kept` holds, if it
// holds one: a cleared screen or a mode change takes the pixels, not the
// colours the picture is seen in. Memory without a tag changes nothing, so
// an untagged picture is saved as it always was.
void put_back_colour_tag(DrawingCanvas& platform, const VideoMemory& kept);

}  // namespace zadiriz

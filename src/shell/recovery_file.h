// SPDX-License-Identifier: GPL-2.0-or-later
// What an ending signal (a kill, a logout, a closed terminal) leaves of an
// unsaved drawing: a picture file beside the picture's own, under a name
// that overwrites nothing and that the program can load again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace zadiriz {

struct KeptDrawing {
    // The drive it was kept on.
    char drive = 'C';
    // As the program names it on that drive, such as DEFAUL~1.PIC.
    std::string name;
    // Not 0 when no file could be written there: the drawing is lost, and
    // the user must be told so.
    int failure = 0;
};

// The n-th name for keeping the drawing of `picture_name` (such as
// A:HOUSE.PIC): its base cut short for a ~ and the number, HOUSE~1.PIC.
std::string recovery_name(std::string_view picture_name, int number);

// When the drawing has changed since it was last saved or loaded, writes it
// as the command loop left it (as the save command would) to the first free
// recovery name on the picture's drive or, when no file can be written
// there, on the current drive, then on any other mounted drive. Nothing when
// nothing was unsaved; the picture's drive with a failure when no drive took
// the file. The failure handler is not involved, the program being about to
// end.
std::optional<KeptDrawing> keep_unsaved_drawing(const Program& program);

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// What an ending signal (a kill, a logout, a closed terminal) leaves of an
// unsaved drawing: a picture file beside the picture's own, under a name
// that overwrites nothing and that the program can load again.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shell/program.h"

namespace zadiriz {

struct KeptDrawing {
    // The drive it was kept on, or the picture's own when it was kept in
    // the last-resort folder or lost.
    char drive = 'C';
    // As the program names it on that drive, such as DEFAUL~1.PIC.
    std::string name;
    // Not empty when no drive took the file and the last-resort folder did:
    // the folder it is in.
    std::filesystem::path outside_folder;
    // Not 0 when no file could be written anywhere: the drawing is lost,
    // and the user must be told so.
    int failure = 0;
};

// The n-th name for keeping the drawing of `picture_name` (such as
// A:HOUSE.PIC): its base cut short for a ~ and the number, HOUSE~1.PIC.
// Only capital letters, digits, _ and - of the base are kept, so that the
// name is one that every drive takes, whatever the picture was called.
std::string recovery_name(std::string_view picture_name, int number);

// The user's own folder for what the program keeps:
// $XDG_STATE_HOME/zadiriz when that is an absolute path, else
// ~/.local/state/zadiriz. Empty when there is no home to find.
std::filesystem::path user_state_folder();

// When the drawing has changed since it was last saved or loaded, writes it
// as the command loop left it (as the save command would) to the first free
// recovery name on the picture's drive or, when no file can be written
// there, on the current drive, then on any other mounted drive, and last in
// `last_resort` (made when missing; nothing when empty). A name that
// anything has is passed over for the next number, and nothing that has it
// is opened, followed or replaced. Nothing when nothing was unsaved; the
// picture's drive with a failure when nowhere took the file. The failure
// handler is not involved, the program being about to end.
std::optional<KeptDrawing> keep_unsaved_drawing(const Program& program,
                                                const std::filesystem::path& last_resort = {});

}  // namespace zadiriz

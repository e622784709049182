// SPDX-License-Identifier: GPL-2.0-or-later
// What the program works with. The program owns each service and wires them
// once; the shell's own commands take these references whole, the commands
// of the features only the bundle of their family (interaction/capabilities.h)
// built from them. A new tool is one file with its routine and one row of
// the key table in interaction/commands.def, which declares it too.
#pragma once

#include "interaction/capabilities.h"
#include "platform/platform.h"

namespace zadiriz {

// Each facet of the machine (platform/facets.h) is also the platform, named
// for what it does; a bundle takes only the facets of its family.
struct Services {
    Platform& platform;
    DrawingCanvas& canvas;
    TextScreen& text_screen;
    KeyInput& keys;
    Speaker& speaker;
    DriveAccess& drives;
    Cursor& cursor;
    Sounds& sounds;
    StatusBand& band;
    TypedInput& input;
    FailureHandler& failures;
    PictureHistory& history;
    PictureFile& picture;
    Patterns& patterns;
    Fonts& fonts;
};

// A command as the key table runs it. The table adapts each routine of
// interaction/commands.def, which takes the bundle of its family
// (interaction/capabilities.h), to this once: run_command<routine>.
using Command = ResumePoint (*)(const Services&);

namespace detail {
template <typename Routine>
struct BundleOf;
template <typename Bundle>
struct BundleOf<ResumePoint (*)(const Bundle&)> {
    using type = Bundle;
};
}  // namespace detail

// Builds the routine's bundle from the services and runs it.
template <auto routine>
ResumePoint run_command(const Services& s) {
    using Bundle = typename detail::BundleOf<decltype(routine)>::type;
    return routine(Bundle(s));
}

}  // namespace zadiriz

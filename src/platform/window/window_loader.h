// SPDX-License-Identifier: GPL-2.0-or-later
// Opens the window back-end from its module (see
// platform/window/window_module.h) at the moment a window is asked for.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/backend_entry.h"
#include "platform/window/window_backend.h"

namespace zadiriz {

// Returns nullptr with the reason in `error` when the module is missing,
// cannot be loaded (no SDL2 on this machine, say), belongs to another build,
// or finds no display.
std::unique_ptr<Backend> open_window_backend(const WindowOptions& options, std::string& error);

// The window as the host's command line knows it, with --scale, --fullscreen,
// --mute and --no-grab: the back-end when no other one is asked for. Its
// options are known here, without the module, so that --help and a
// mistyped option need no display.
extern const BackendEntry window_backend_entry;

}  // namespace zadiriz

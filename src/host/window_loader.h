// SPDX-License-Identifier: GPL-2.0-or-later
// Opens the window back-end from its module (see
// platform/window/window_module.h) at the moment a window is asked for.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/window/window_backend.h"

namespace zadiriz {

// Returns nullptr with the reason in `error` when the module is missing,
// cannot be loaded (no SDL2 on this machine, say), belongs to another build,
// or finds no display.
std::unique_ptr<Backend> open_window_backend(const WindowOptions& options, std::string& error);

}  // namespace zadiriz

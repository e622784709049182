// SPDX-License-Identifier: GPL-2.0-or-later
// The back-end a person runs: an SDL2 window with sound.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/backend.h"

namespace zadiriz {

struct WindowOptions {
    // First size as a multiple of the 320 by 240 (4:3) picture, no larger
    // than fits the display; 0 picks one (see first_window_size).
    int scale = 0;
    bool fullscreen = false;
    bool mute = false;
    // Leave the desktop its own keys (no keyboard capture).
    bool no_grab = false;
    // Where Print Screen writes its PNG files (the current drive's folder).
    std::filesystem::path screenshot_folder;
};

// Opens the window. Returns nullptr with the reason in `error` when there is
// no display to open it on. A missing sound device is not an error: one
// line on standard error says so and the window goes on silent.
std::unique_ptr<Backend> make_window_backend(const WindowOptions& options, std::string& error);

}  // namespace zadiriz

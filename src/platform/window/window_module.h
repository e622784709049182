// SPDX-License-Identifier: GPL-2.0-or-later
// The window back-end is a module the program opens only when a window is
// asked for, so that a headless run, a conversion or a test loads none of
// the display and sound libraries. The module exports one object, named
// window_module_symbol, through which the program makes the back-end;
// everything else in the module stays inside it (its own copy of the
// drawing code, SDL, the window's state).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/window/window_backend.h"

namespace zadiriz {

// The module's file: beside the program in the build tree, in the private
// library folder when installed.
inline constexpr const char* window_module_file = "zadiriz-window.so";
inline constexpr const char* window_module_symbol = "zadiriz_window_module";

struct WindowModule {
    // The program opens only a module built from the same sources and with
    // the same shapes of the objects they share.
    const char* version;
    std::size_t screen_state_size;
    std::size_t window_options_size;
    std::unique_ptr<Backend> (*open)(const WindowOptions& options, std::string& error);
};

// What the program expects of a module it opens.
inline bool matches_this_program(const WindowModule& module, const char* version) {
    return std::string(module.version) == version &&
           module.screen_state_size == sizeof(ScreenState) &&
           module.window_options_size == sizeof(WindowOptions);
}

}  // namespace zadiriz

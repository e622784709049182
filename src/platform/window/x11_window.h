// SPDX-License-Identifier: GPL-2.0-or-later
// What SDL does not tell of a window on an X server: the size it really
// has (a window manager may refuse full screen, or there may be none), and
// a way to hand one key press on to the desktop.
#pragma once

#include <SDL.h>

#include <optional>
#include <utility>

namespace zadiriz {

// The window's size on the X server; nothing when it is not on one.
std::optional<std::pair<int, int>> x11_window_size(SDL_Window* window);

// Presses and lets go of Tab as the keyboard does, so that a desktop
// whose Alt+Tab the window held while it had the keyboard gets it now.
// False when the X server cannot be asked to (no XTest).
bool x11_replay_tab(SDL_Window* window);

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// What SDL does not tell of a window on an X server, or do for it: the size
// it really has (a window manager may refuse full screen, or there may be
// none), whether it has the focus and holds the keyboard, and a way to hand
// a key combination on to the desktop.
#pragma once

#include <SDL.h>

#include <optional>
#include <utility>

namespace zadiriz {

// The window's size on the X server; nothing when it is not on one.
std::optional<std::pair<int, int>> x11_window_size(SDL_Window* window);

// Presses `key` with the modifiers `modifiers` (SDL's KMOD_ bits: the left
// and right Ctrl, Shift, Alt and Super) as the keyboard does, through a
// connection of its own, so that the desktop sees a combination the window
// held while it had the keyboard. Modifiers still held are left as they
// are; the others are pressed around the key and let go after it. Call it
// with the keyboard let go. False when it cannot be done (not on X, no
// XTest, a key with no place on the keyboard).
bool x11_pass_on(SDL_Window* window, SDL_Keycode key, Uint16 modifiers);

// Whether a modifier key (Shift, Ctrl, Alt, Super, AltGr) is held down now;
// nothing when not on X.
std::optional<bool> x11_modifier_held(SDL_Window* window);

// Whether the window has the keyboard focus; nothing when not on X.
std::optional<bool> x11_has_focus(SDL_Window* window);

// Whether the window holds the keyboard (SDL asked for it without seeing
// whether it got it: another client, the desktop switching windows or
// showing a menu, may hold it); asked by grabbing it once more, which
// changes nothing where the window holds it. Nothing when not on X.
std::optional<bool> x11_holds_keyboard(SDL_Window* window);

}  // namespace zadiriz

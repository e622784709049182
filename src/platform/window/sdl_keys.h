// SPDX-License-Identifier: GPL-2.0-or-later
// From SDL's keyboard events to the keys a PC keyboard gives. Command keys
// (F-keys, cursor keys, Ctrl and Alt combinations) are read from the key
// press; typed text comes from the text events, so it follows the layout.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace zadiriz {

struct KeyTranslation {
    enum class Kind {
        // An ordinary typing key: its character arrives as text.
        text,
        // `keys` is what the PC keyboard gives, perhaps nothing; any text the
        // press also produced must be dropped.
        keys,
        // Alt held with a keypad digit: one more digit of a character code
        // typed on the keypad, given when Alt is let go.
        alt_digit,
        // Host keys, never passed to the program.
        print_screen,
        toggle_fullscreen,
        // Alt+F4: the window is to be closed, as its close button does.
        close_window,
        // The desktop's own: any key with Super (Super itself too), Alt+Tab,
        // Alt+Space, Alt+Esc, Ctrl+Alt with a cursor key. Never the
        // program's; under the keyboard grab the window hands it on.
        desktop,
    };
    Kind kind = Kind::text;
    std::vector<Key> keys;
    int digit = 0;
};

// `following_text` is the text event that came with this press, if any
// (empty when none): it tells AltGr, which types a character, from Alt.
KeyTranslation translate_key(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers,
                             std::string_view following_text);

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// The keys whose codes do not follow the keyboard layout (F1 to F10, the
// cursor block and the keypad, Enter, Esc, Backspace, Pause), found by their
// place on the keyboard. A back-end names the place of the key pressed from
// its host's own identifiers (SDL's scancodes, the page's event codes);
// what the PC keyboard gives for it is decided here, once, so the window
// and the page give the program the same keys.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace zadiriz {

struct KeyPlace {
    enum class Group {
        // Every other key: its character follows the layout, or Ctrl and
        // Alt give the code of its letter (the back-end's own part).
        typing,
        function,      // `number` 1 to 10
        cursor_block,  // `number` the key's place in cursor_block_names
        keypad,        // `number` its digit, 10 for the decimal point
        enter,         // the main one and the keypad's
        escape,
        backspace,
        pause,  // Pause, and Scroll Lock in its old place
    };
    Group group = Group::typing;
    int number = 0;
};

// The grey cursor keys, in the order a back-end lists its own identifiers
// for them; each a name in pc_keyboard::named_keys.
inline constexpr std::array<std::string_view, 10> cursor_block_names = {
    "home", "up", "pgup", "left", "right", "end", "down", "pgdn", "ins", "del"};

struct PlacedKeys {
    // What the PC keyboard gives, perhaps nothing.
    std::vector<Key> keys;
    // Alt held with a keypad digit: one more digit of a character code typed
    // on the keypad (see AltNumber), given when Alt is let go.
    std::optional<int> alt_digit;
};

// What the key at `place` gives with the modifiers held (AltGr counts as
// neither Ctrl nor Alt). Nothing for a typing key. The keypad gives the
// cursor keys whatever the state of Num Lock, except with Alt, where its
// digits type a character code.
std::optional<PlacedKeys> placed_keys(KeyPlace place, bool shift, bool ctrl, bool alt);

}  // namespace zadiriz

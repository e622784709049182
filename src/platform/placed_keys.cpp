// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/placed_keys.h"

namespace zadiriz {

namespace {

// Dereferenced unchecked, so the name must stand in named_keys; callers pass literals or entries
// of cursor_block_names.
const pc_keyboard::KeyCodes& named(std::string_view name) { return *pc_keyboard::named_key(name); }

// An empty key becomes an answer that holds no keys. That differs from nullopt, which placed_keys
// returns for a key it does not decide.
PlacedKeys give(std::optional<Key> key) {
    PlacedKeys keys;
    if (key) keys.keys.push_back(*key);
    return keys;
}

// The cursor key of each keypad digit (the decimal point, 10, is Del); 5
// has none.
constexpr std::array<int, 11> keypad_cursor_key = {8, 5, 6, 7, 3, -1, 4, 0, 1, 2, 9};

}  // namespace

std::optional<PlacedKeys> placed_keys(KeyPlace place, bool shift, bool ctrl, bool alt) {
    using Group = KeyPlace::Group;
    switch (place.group) {
        case Group::typing: return std::nullopt;
        case Group::function: {
            // Past 10 the formulas run into other keys' codes: Shift with 11 would be 83 + 11 =
            // 94, which is Ctrl+F1.
            if (place.number < 1 || place.number > 10) return PlacedKeys{};
            const pc_keyboard::KeyCodes keys = pc_keyboard::function_key(place.number);
            // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift.
            return give(alt ? keys.alt : ctrl ? keys.ctrl : shift ? keys.shift : keys.plain);
        }
        case Group::keypad:
        case Group::cursor_block: {
            const bool keypad = place.group == Group::keypad;
            // Tested before the cursor lookup, which gives the keypad nothing under Alt. With Ctrl
            // held as well, the digit falls through and ends as no key.
            if (keypad && alt && !ctrl && place.number >= 0 && place.number <= 9) {
                PlacedKeys digit;
                digit.alt_digit = place.number;
                return digit;
            }
            // Keypad 7 maps to index 0, "home"; 5 maps to -1 and so gives nothing.
            const int at = !keypad ? place.number
                           : place.number >= 0 && place.number <= 10
                               ? keypad_cursor_key[place.number]
                               : -1;
            if (at < 0 || at >= static_cast<int>(cursor_block_names.size())) return PlacedKeys{};
            const pc_keyboard::KeyCodes& codes = named(cursor_block_names[at]);
            if (ctrl && alt) return PlacedKeys{};
            // Alt with the keypad's cursor keys is the character code above.
            if (alt) return keypad ? PlacedKeys{} : give(codes.alt);
            // Shift needs no case here, since the table gives each cursor key the same code with
            // Shift as without.
            return give(ctrl ? codes.ctrl : codes.plain);
        }
        case Group::enter: return give(ctrl ? named("enter").ctrl : named("enter").plain);
        case Group::escape: return give(named("esc").plain);
        case Group::backspace: {
            const pc_keyboard::KeyCodes& backspace = named("backspace");
            return give(alt ? backspace.alt : ctrl ? backspace.ctrl : backspace.plain);
        }
        case Group::pause: {
            // Ctrl with Pause is Ctrl+Break; Pause alone gives nothing.
            if (!ctrl) return PlacedKeys{};
            PlacedKeys keys;
            // Two keys from one press, in this order: character 3, then the extended key with code
            // 0.
            keys.keys.assign(pc_keyboard::ctrl_break.begin(), pc_keyboard::ctrl_break.end());
            return keys;
        }
    }
    return std::nullopt;
}

}  // namespace zadiriz

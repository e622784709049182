// SPDX-License-Identifier: GPL-2.0-or-later
// From the page's keyboard events to the keys a PC keyboard gives, as the
// window gives them: command keys (F-keys, cursor keys, Ctrl and Alt
// combinations) by the key's position, typed text by the keyboard layout.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace zadiriz {

// The parts of a KeyboardEvent that matter here.
struct DomKeyEvent {
    // The key's position on a US keyboard, as the event's `code` names it:
    // "KeyQ", "Digit1", "Numpad7", "ArrowLeft", "F1".
    std::string_view code;
    // What the layout makes of it, the event's `key`: a character ("a",
    // "é", "@") or a key name ("Enter", "Shift", "Dead").
    std::string_view key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    // getModifierState("AltGraph"): the layout's third level.
    bool alt_graph = false;
};

struct WebKeyTranslation {
    enum class Kind {
        // `keys` is what the PC keyboard gives, perhaps nothing; the browser
        // does nothing more with the press.
        keys,
        // Alt held with a keypad digit: one more digit of a character code,
        // given when Alt is let go.
        alt_digit,
        // The page's own full-screen key (Alt+Enter, as in the window).
        toggle_fullscreen,
        // Left to the browser (F11, F12, Print Screen, anything with the
        // system key, Tab, and the Ctrl keys for reload, find, print and
        // zoom): the program never sees it.
        browser,
    };
    Kind kind = Kind::keys;
    std::vector<Key> keys;
    int digit = 0;
};

WebKeyTranslation translate_dom_key(const DomKeyEvent& event);

// Whether a key release ends an Alt+keypad character code.
inline bool is_alt_release(std::string_view code) {
    return code == "AltLeft" || code == "AltRight";
}

}  // namespace zadiriz

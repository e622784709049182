// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace zadiriz {
namespace {

using Kind = WebKeyTranslation::Kind;

enum Mods : unsigned { none = 0, shift = 1, ctrl = 2, alt = 4, meta = 8, alt_graph = 16 };

std::string describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        // Appended piece by piece: g++ 12 at -O3 sees a false overlap
        // (-Wrestrict) in a literal joined to a temporary string.
        text += key.extended() ? '<' : '\'';
        text += std::to_string(key.extended() ? key.code : key.character);
        text += key.extended() ? '>' : '\'';
    }
    return text;
}

TEST(WebKeys, KeysAsThePcKeyboardGivesThem) {
    const Key e59 = Key::extended_code(59);
    const struct {
        const char* code;
        const char* key;
        unsigned mods;
        std::vector<Key> keys;
    } cases[] = {
        // Function keys with each modifier.
        {"F1", "F1", none, {e59}},
        {"F10", "F10", shift, {Key::extended_code(93)}},
        {"F1", "F1", ctrl, {Key::extended_code(94)}},
        {"F4", "F4", alt, {Key::extended_code(107)}},
        // Cursor keys, and the keypad's digits whatever Num Lock says.
        {"ArrowLeft", "ArrowLeft", none, {Key::extended_code(75)}},
        {"Numpad4", "4", none, {Key::extended_code(75)}},
        {"Numpad7", "Home", none, {Key::extended_code(71)}},
        {"Home", "Home", ctrl, {Key::extended_code(119)}},
        {"PageDown", "PageDown", ctrl, {Key::extended_code(118)}},
        {"PageUp", "PageUp", alt, {Key::extended_code(153)}},
        {"NumpadDecimal", ",", none, {Key::extended_code(83)}},
        {"Numpad5", "5", none, {}},
        // Typed text follows the layout, in code page 437.
        {"KeyQ", "a", none, {Key::plain('a')}},
        {"KeyA", "A", shift, {Key::plain('A')}},
        {"Digit2", "\xC3\xA9", none, {Key::plain(130)}},  // é on a French keyboard
        {"Space", " ", none, {Key::plain(' ')}},
        {"Digit0", "@", alt_graph, {Key::plain('@')}},
        {"KeyQ", "@", ctrl | alt, {Key::plain('@')}},  // AltGr reported as Ctrl+Alt
        {"KeyE", "\xE2\x82\xAC", alt_graph, {}},       // the euro sign is not in the code page
        {"BracketLeft", "Dead", none, {}},
        {"ShiftLeft", "Shift", shift, {}},
        // Command keys by the letter printed on the key.
        {"KeyQ", "a", alt, {Key::extended_code(30)}},         // Alt+A on a French keyboard
        {"Semicolon", "m", alt, {Key::extended_code(50)}},    // its M key
        {"KeyH", "\xD1\x80", alt, {Key::extended_code(35)}},  // a Russian keyboard: Alt+H
        {"Digit3", "3", alt, {Key::extended_code(122)}},
        {"Digit0", "0", alt, {Key::extended_code(129)}},
        {"KeyA", "a", ctrl, {Key::plain(1)}},
        {"KeyZ", "z", ctrl | shift, {Key::plain(26)}},
        {"KeyA", "a", ctrl | alt, {}},
        {"Space", " ", ctrl, {Key::plain(' ')}},
        // Keys of their own.
        {"Enter", "Enter", none, {Key::plain(13)}},
        {"NumpadEnter", "Enter", ctrl, {Key::plain(10)}},
        {"Escape", "Escape", none, {Key::plain(27)}},
        {"Backspace", "Backspace", alt, {Key::extended_code(14)}},
        {"Backspace", "Backspace", ctrl, {Key::plain(127)}},
        {"Pause", "Cancel", ctrl, {Key::plain(3), Key::extended_code(0)}},
    };
    for (const auto& c : cases) {
        DomKeyEvent event{c.code,
                          c.key,
                          (c.mods & shift) != 0,
                          (c.mods & ctrl) != 0,
                          (c.mods & alt) != 0,
                          (c.mods & meta) != 0,
                          (c.mods & alt_graph) != 0};
        const WebKeyTranslation got = translate_dom_key(event);
        EXPECT_EQ(got.kind, Kind::keys) << c.code << " " << c.key << " " << c.mods;
        EXPECT_EQ(describe(got.keys), describe(c.keys)) << c.code << " " << c.key << " " << c.mods;
    }
}

TEST(WebKeys, KeysThatAreNotThePrograms) {
    const struct {
        const char* code;
        unsigned mods;
        Kind kind;
        int digit;
    } cases[] = {
        {"F11", none, Kind::browser, 0},
        {"F12", shift, Kind::browser, 0},
        {"PrintScreen", none, Kind::browser, 0},
        {"KeyC", meta, Kind::browser, 0},
        // Focus, reload, the address bar, find, print and zoom stay the browser's.
        {"Tab", none, Kind::browser, 0},
        {"Tab", shift, Kind::browser, 0},
        {"KeyR", ctrl, Kind::browser, 0},
        {"KeyL", ctrl | shift, Kind::browser, 0},
        {"KeyF", ctrl, Kind::browser, 0},
        {"KeyP", ctrl, Kind::browser, 0},
        {"Equal", ctrl, Kind::browser, 0},
        {"Minus", ctrl, Kind::browser, 0},
        {"Digit0", ctrl, Kind::browser, 0},
        {"Enter", alt, Kind::toggle_fullscreen, 0},
        {"Numpad6", alt, Kind::alt_digit, 6},
    };
    for (const auto& c : cases) {
        const WebKeyTranslation got =
            translate_dom_key(DomKeyEvent{c.code, "", (c.mods & shift) != 0, (c.mods & ctrl) != 0,
                                          (c.mods & alt) != 0, (c.mods & meta) != 0, false});
        EXPECT_EQ(got.kind, c.kind) << c.code;
        EXPECT_TRUE(got.keys.empty()) << c.code;
        EXPECT_EQ(got.digit, c.digit) << c.code;
    }
}

}  // namespace
}  // namespace zadiriz

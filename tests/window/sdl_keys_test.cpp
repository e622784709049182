// SPDX-License-Identifier: GPL-2.0-or-later
// The window's translation of SDL's key presses into the PC keyboard's keys,
// one press a row.
#include "platform/window/sdl_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace zadiriz {

// Shown in a failure as the keyboard's own numbers.
void PrintTo(const Key& key, std::ostream* out) {
    // The int braces make the stream print a number. A byte-sized field would otherwise come out
    // as a raw character, unreadable for control keys such as 27. The function stands outside the
    // unnamed namespace because GoogleTest finds it by argument-dependent lookup in Key's own
    // namespace.
    if (key.extended())
        *out << "code " << int{key.code};
    else
        *out << "character " << int{key.character};
}

namespace {

// A key known by its keyboard code. Taking an int lets the table use bare literals; the cast keeps
// only the low byte, so 256 would turn into 0 without a word. Entries must stay within 0 to 255.
Key ext(int code) { return Key::extended_code(static_cast<std::uint8_t>(code)); }
// A key known by its character, control characters included. The same number here and in ext means
// two different keys: Ctrl+2 expects ext(3), while Ctrl+Pause begins with chr(3).
Key chr(int c) { return Key::plain(static_cast<std::uint8_t>(c)); }

using Kind = KeyTranslation::Kind;

// One press and what must come of it. The scancode, symbol, modifiers and text are the input;
// kind, keys and digit are the expected answer. The table fills the fields by position, so
// reordering them here means reordering every row.
struct Press {
    // Only labels a failure; it takes no part in the translation.
    const char* what;
    // The key's place on the keyboard, whatever the layout prints on it. It decides when the
    // symbol is no Latin letter: symbol 0x444 on A's place with Ctrl still expects chr(1).
    SDL_Scancode scancode;
    // The key as the layout names it. For letters it goes before the place: scancode Q with symbol
    // a and Alt expects A's code, ext(30), not Q's own ext(16).
    SDL_Keycode symbol;
    // SDL's modifier bits, joined with | when several hold at once, as in ctrl | num.
    std::uint16_t modifiers;
    const char* text;  // the text event that came with the press
    // Also selects which of the two fields below is compared.
    Kind kind;
    // Compared in order, and only when kind is Kind::keys. An empty list there is a real
    // expectation: the press yields no key, as with F12 or keypad 5. Ctrl+Pause expects two keys
    // from one press.
    std::vector<Key> keys;
    // Compared only for Kind::alt_digit. The default lets the other rows leave it out.
    int digit = 0;
};

// Shift, Ctrl and Alt are the left-hand keys. AltGr sets the right Alt and Mode bits together,
// which keeps it distinct from plain Alt: Q with alt gives a code, Q with altgr types. Num Lock is
// a lock state that may accompany any press, so rows combine it with others.
constexpr std::uint16_t none = KMOD_NONE, shift = KMOD_LSHIFT, ctrl = KMOD_LCTRL, alt = KMOD_LALT,
                        altgr = KMOD_RALT | KMOD_MODE, num = KMOD_NUM;

// Each row stands alone, so rows can be added or moved freely. Function keys show the arithmetic:
// F1 is 59, and Shift adds 25, Ctrl 35 and Alt 45, giving 84, 94 and 104. F4 with Alt would thus
// be 62 + 45 = 107, but Alt+F4 closes the window, so 107 is expected from Ctrl+Alt+F4 instead.
const Press presses[] = {
    // Letters type text; Ctrl and Alt give the keyboard's codes, by the
    // layout's letter, or by position where the layout has no Latin ones.
    {"a", SDL_SCANCODE_A, SDLK_a, none, "a", Kind::text, {}},
    {"Shift+A", SDL_SCANCODE_A, SDLK_a, shift, "A", Kind::text, {}},
    {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, ctrl, "", Kind::keys, {chr(1)}},
    {"Ctrl+Z", SDL_SCANCODE_Z, SDLK_z, ctrl, "", Kind::keys, {chr(26)}},
    {"Alt+A", SDL_SCANCODE_A, SDLK_a, alt, "a", Kind::keys, {ext(30)}},
    {"Alt+M", SDL_SCANCODE_M, SDLK_m, alt, "", Kind::keys, {ext(50)}},
    {"Alt+A on AZERTY's Q key", SDL_SCANCODE_Q, SDLK_a, alt, "", Kind::keys, {ext(30)}},
    {"Ctrl+Cyrillic on A's place", SDL_SCANCODE_A, 0x444, ctrl, "", Kind::keys, {chr(1)}},
    {"Ctrl+Shift+A", SDL_SCANCODE_A, SDLK_a, ctrl | shift, "", Kind::keys, {chr(1)}},
    // Digits and the keys beside them.
    {"1", SDL_SCANCODE_1, SDLK_1, none, "1", Kind::text, {}},
    {"Alt+1", SDL_SCANCODE_1, SDLK_1, alt, "", Kind::keys, {ext(120)}},
    {"Alt+9", SDL_SCANCODE_9, SDLK_9, alt, "", Kind::keys, {ext(128)}},
    {"Alt+0", SDL_SCANCODE_0, SDLK_0, alt, "", Kind::keys, {ext(129)}},
    {"Alt+-", SDL_SCANCODE_MINUS, SDLK_MINUS, alt, "", Kind::keys, {ext(130)}},
    {"Alt+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, alt, "", Kind::keys, {ext(131)}},
    {"Alt+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, alt, "", Kind::keys, {}},
    {"Ctrl+2", SDL_SCANCODE_2, SDLK_2, ctrl, "", Kind::keys, {ext(3)}},
    {"Ctrl+6", SDL_SCANCODE_6, SDLK_6, ctrl, "", Kind::keys, {chr(30)}},
    {"Ctrl+-", SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, "", Kind::keys, {chr(31)}},
    {"Ctrl+1", SDL_SCANCODE_1, SDLK_1, ctrl, "", Kind::keys, {}},
    {"Ctrl+[", SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, ctrl, "", Kind::keys, {chr(27)}},
    {"Ctrl+\\", SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH, ctrl, "", Kind::keys, {chr(28)}},
    {"Ctrl+]", SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET, ctrl, "", Kind::keys, {chr(29)}},
    {"Ctrl+=", SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, "", Kind::keys, {}},
    // AltGr, or Ctrl+Alt standing for it, types the layout's character;
    // Ctrl+Alt with the key's own letter gives nothing.
    {"AltGr+Q typing @", SDL_SCANCODE_Q, SDLK_q, altgr, "@", Kind::text, {}},
    {"Ctrl+Alt+Q typing @", SDL_SCANCODE_Q, SDLK_q, ctrl | alt, "@", Kind::text, {}},
    {"AltGr+E typing the euro", SDL_SCANCODE_E, SDLK_e, altgr, "\xE2\x82\xAC", Kind::text, {}},
    {"Ctrl+Alt+Q typing q", SDL_SCANCODE_Q, SDLK_q, ctrl | alt, "q", Kind::keys, {}},
    {"Ctrl+Alt+Q, no text", SDL_SCANCODE_Q, SDLK_q, ctrl | alt, "", Kind::keys, {}},
    {"Alt+Q typing q", SDL_SCANCODE_Q, SDLK_q, alt, "q", Kind::keys, {ext(16)}},
    {"Ctrl+Alt+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, ctrl | alt, "", Kind::keys, {chr(32)}},
    {"Ctrl+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, ctrl, "", Kind::keys, {chr(32)}},
    // The cursor block, and the keypad with Num Lock on or off alike.
    {"Home", SDL_SCANCODE_HOME, SDLK_HOME, none, "", Kind::keys, {ext(71)}},
    {"Shift+Home", SDL_SCANCODE_HOME, SDLK_HOME, shift, "", Kind::keys, {ext(71)}},
    {"Ctrl+Home", SDL_SCANCODE_HOME, SDLK_HOME, ctrl, "", Kind::keys, {ext(119)}},
    {"Alt+Home", SDL_SCANCODE_HOME, SDLK_HOME, alt, "", Kind::keys, {ext(151)}},
    {"Ctrl+Alt+Home", SDL_SCANCODE_HOME, SDLK_HOME, ctrl | alt, "", Kind::keys, {}},
    {"Ctrl+Up", SDL_SCANCODE_UP, SDLK_UP, ctrl, "", Kind::keys, {ext(141)}},
    {"Ctrl+PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, ctrl, "", Kind::keys, {ext(132)}},
    {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, ctrl, "", Kind::keys, {ext(118)}},
    {"Alt+Del", SDL_SCANCODE_DELETE, SDLK_DELETE, alt, "", Kind::keys, {ext(163)}},
    {"Ctrl+Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, ctrl, "", Kind::keys, {ext(146)}},
    {"keypad 8", SDL_SCANCODE_KP_8, SDLK_KP_8, none, "", Kind::keys, {ext(72)}},
    {"keypad 8, Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, num, "8", Kind::keys, {ext(72)}},
    {"Ctrl+keypad 7, Num Lock",
     SDL_SCANCODE_KP_7,
     SDLK_KP_7,
     ctrl | num,
     "",
     Kind::keys,
     {ext(119)}},
    {"keypad 3", SDL_SCANCODE_KP_3, SDLK_KP_3, none, "", Kind::keys, {ext(81)}},
    {"keypad 0, Num Lock", SDL_SCANCODE_KP_0, SDLK_KP_0, num, "0", Kind::keys, {ext(82)}},
    {"keypad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, none, "", Kind::keys, {ext(83)}},
    {"keypad 5", SDL_SCANCODE_KP_5, SDLK_KP_5, num, "5", Kind::keys, {}},
    {"Alt+keypad 7", SDL_SCANCODE_KP_7, SDLK_KP_7, alt, "", Kind::alt_digit, {}, 7},
    {"Alt+keypad 0, Num Lock", SDL_SCANCODE_KP_0, SDLK_KP_0, alt | num, "", Kind::alt_digit, {}, 0},
    {"Alt+keypad .", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, alt, "", Kind::keys, {}},
    // F1 to F10 with each modifier; Alt, then Ctrl, then Shift wins.
    {"F1", SDL_SCANCODE_F1, SDLK_F1, none, "", Kind::keys, {ext(59)}},
    {"F10", SDL_SCANCODE_F10, SDLK_F10, none, "", Kind::keys, {ext(68)}},
    {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, shift, "", Kind::keys, {ext(84)}},
    {"Shift+F10", SDL_SCANCODE_F10, SDLK_F10, shift, "", Kind::keys, {ext(93)}},
    {"Ctrl+F1", SDL_SCANCODE_F1, SDLK_F1, ctrl, "", Kind::keys, {ext(94)}},
    {"Ctrl+F7", SDL_SCANCODE_F7, SDLK_F7, ctrl, "", Kind::keys, {ext(100)}},
    {"Ctrl+Shift+F1", SDL_SCANCODE_F1, SDLK_F1, ctrl | shift, "", Kind::keys, {ext(94)}},
    {"Alt+F1", SDL_SCANCODE_F1, SDLK_F1, alt, "", Kind::keys, {ext(104)}},
    {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, alt, "", Kind::keys, {ext(113)}},
    {"Ctrl+Alt+F2", SDL_SCANCODE_F2, SDLK_F2, ctrl | alt, "", Kind::keys, {ext(105)}},
    {"F12", SDL_SCANCODE_F12, SDLK_F12, none, "", Kind::keys, {}},
    // The other keys of their own.
    {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, none, "", Kind::keys, {chr(13)}},
    {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, none, "", Kind::keys, {chr(13)}},
    {"Ctrl+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl, "", Kind::keys, {chr(10)}},
    {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, none, "", Kind::keys, {chr(27)}},
    {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, none, "", Kind::keys, {chr(9)}},
    {"Shift+Tab", SDL_SCANCODE_TAB, SDLK_TAB, shift, "", Kind::keys, {ext(15)}},
    {"Ctrl+Tab", SDL_SCANCODE_TAB, SDLK_TAB, ctrl, "", Kind::keys, {}},
    {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, none, "", Kind::keys, {chr(8)}},
    {"Ctrl+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, ctrl, "", Kind::keys, {chr(127)}},
    {"Alt+Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, alt, "", Kind::keys, {ext(14)}},
    {"Ctrl+Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, ctrl, "", Kind::keys, {chr(3), ext(0)}},
    {"Ctrl+Scroll Lock",
     SDL_SCANCODE_SCROLLLOCK,
     SDLK_SCROLLLOCK,
     ctrl,
     "",
     Kind::keys,
     {chr(3), ext(0)}},
    {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, none, "", Kind::keys, {}},
    // The host's keys never reach the program.
    {"Print Screen", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, none, "", Kind::print_screen, {}},
    {"Alt+SysRq", SDL_SCANCODE_SYSREQ, SDLK_SYSREQ, alt, "", Kind::print_screen, {}},
    {"F11", SDL_SCANCODE_F11, SDLK_F11, ctrl, "", Kind::toggle_fullscreen, {}},
    {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, alt, "", Kind::toggle_fullscreen, {}},
    {"Alt+F4", SDL_SCANCODE_F4, SDLK_F4, alt, "", Kind::close_window, {}},
    {"Ctrl+Alt+F4", SDL_SCANCODE_F4, SDLK_F4, ctrl | alt, "", Kind::keys, {ext(107)}},
    {"Ctrl+Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, ctrl | alt, "", Kind::keys, {chr(10)}},
    // The desktop's keys never reach the program either: all with Super,
    // Super itself, and the desktop's own combinations.
    {"Super", SDL_SCANCODE_LGUI, SDLK_LGUI, KMOD_LGUI, "", Kind::desktop, {}},
    {"Super+E", SDL_SCANCODE_E, SDLK_e, KMOD_LGUI, "e", Kind::desktop, {}},
    {"Super+F2", SDL_SCANCODE_F2, SDLK_F2, KMOD_RGUI, "", Kind::desktop, {}},
    {"Ctrl+Super+D", SDL_SCANCODE_D, SDLK_d, ctrl | KMOD_LGUI, "", Kind::desktop, {}},
    {"Super+Print Screen",
     SDL_SCANCODE_PRINTSCREEN,
     SDLK_PRINTSCREEN,
     KMOD_LGUI,
     "",
     Kind::desktop,
     {}},
    {"Alt+Tab", SDL_SCANCODE_TAB, SDLK_TAB, alt, "", Kind::desktop, {}},
    {"Shift+Alt+Tab", SDL_SCANCODE_TAB, SDLK_TAB, alt | shift, "", Kind::desktop, {}},
    {"Alt+Space", SDL_SCANCODE_SPACE, SDLK_SPACE, alt, " ", Kind::desktop, {}},
    {"Alt+Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, alt, "", Kind::desktop, {}},
    {"Ctrl+Alt+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl | alt, "", Kind::desktop, {}},
    {"Ctrl+Alt+Shift+Down",
     SDL_SCANCODE_DOWN,
     SDLK_DOWN,
     ctrl | alt | shift,
     "",
     Kind::desktop,
     {}},
    // Which leaves the program its own keys beside them.
    {"Alt+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, alt, "", Kind::keys, {ext(155)}},
    {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl, "", Kind::keys, {ext(115)}},
};

// The checks are all EXPECT, so one wrong row is reported by its label and the rows after it still
// run.
TEST(SdlKeys, EachPressGivesThePcKeyboardsKeys) {
    for (const Press& press : presses) {
        // The text matters as much as the key: Ctrl+Alt+Q with "@" must come back as text, but
        // with "q" as an empty list of keys.
        const KeyTranslation got =
            translate_key(press.scancode, press.symbol, press.modifiers, press.text);
        // Cast to int so that a mismatch prints as two plain numbers.
        EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(press.kind)) << press.what;
        // The expected kind decides, not the one received, so a press given the wrong kind still
        // has its keys compared.
        if (press.kind == Kind::keys) {
            // The loop below covers only the length both lists share. If Ctrl+Pause gave chr(3)
            // alone, the one shared key would match and only this check would fail.
            EXPECT_EQ(got.keys.size(), press.keys.size()) << press.what;
            // A size mismatch does not end the test, so the shorter list must bound the index.
            // With an empty list on either side nothing is compared.
            for (std::size_t i = 0; i < std::min(got.keys.size(), press.keys.size()); ++i)
                EXPECT_EQ(got.keys[i], press.keys[i]) << press.what << ", key " << i;
        }
        // Zero is a real digit here, expected from Alt+keypad 0, so the digit alone cannot tell
        // whether one was pressed; the kind has to.
        if (press.kind == Kind::alt_digit) {
            // The digit is its value, 7 for keypad 7, not the character's code.
            EXPECT_EQ(got.digit, press.digit) << press.what;
        }
    }
}

}  // namespace
}  // namespace zadiriz

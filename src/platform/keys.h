// SPDX-License-Identifier: GPL-2.0-or-later
// Keys as the PC keyboard gives them: a character, or a zero character
// followed by an extended code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace zadiriz {

struct Key {
    // 0 for an extended key, whose code is then in `code`.
    std::uint8_t character = 0;
    std::uint8_t code = 0;

    bool extended() const { return character == 0; }
    static constexpr Key plain(std::uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended_code(std::uint8_t c) { return Key{0, c}; }
    friend bool operator==(const Key&, const Key&) = default;
};

namespace chars {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
// Written to either screen, moves the text position one column left.
inline constexpr std::uint8_t cursor_left = 29;
}  // namespace chars

// Extended code of Alt with a letter, 0 when there is none.
constexpr int alt_letter_code(char letter) {
    constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr int firsts[] = {16, 30, 44};
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i] != 0; ++i)
            if (rows[r][i] == letter) return firsts[r] + i;
    return 0;
}

// The PC keyboard's codes, written once: what each key gives alone and with
// Shift, Ctrl or Alt held. The key-script reader finds keys here by name and
// the window's key translation by the key pressed, so both give the program
// the same keys.
namespace pc_keyboard {

enum class Modifier { none, shift, ctrl, alt };

constexpr Key code(int extended) { return Key::extended_code(static_cast<std::uint8_t>(extended)); }
constexpr Key character(int c) { return Key::plain(static_cast<std::uint8_t>(c)); }

// Each empty where the keyboard gives nothing for that combination.
struct KeyCodes {
    std::optional<Key> plain, shift, ctrl, alt;

    constexpr std::optional<Key> with(Modifier modifier) const {
        switch (modifier) {
            case Modifier::none: return plain;
            case Modifier::shift: return shift;
            case Modifier::ctrl: return ctrl;
            case Modifier::alt: return alt;
        }
        return std::nullopt;
    }
};

struct NamedKey {
    // As key scripts write it, in lower case: <Home>, <Ctrl+Home>.
    std::string_view name;
    KeyCodes codes;
};

inline constexpr std::nullopt_t none = std::nullopt;

// The keys that type no letter or digit, with the cursor block first. The
// keypad's cursor keys give the cursor block's codes, except with Alt.
inline constexpr std::array<NamedKey, 15> named_keys = {{
    {"home", {code(71), code(71), code(119), code(151)}},
    {"up", {code(72), code(72), code(141), code(152)}},
    {"pgup", {code(73), code(73), code(132), code(153)}},
    {"left", {code(75), code(75), code(115), code(155)}},
    {"right", {code(77), code(77), code(116), code(157)}},
    {"end", {code(79), code(79), code(117), code(159)}},
    {"down", {code(80), code(80), code(145), code(160)}},
    {"pgdn", {code(81), code(81), code(118), code(161)}},
    {"ins", {code(82), code(82), code(146), code(162)}},
    {"del", {code(83), code(83), code(147), code(163)}},
    {"enter", {character(13), character(13), character(10), none}},
    {"esc", {character(27), character(27), character(27), character(27)}},
    {"tab", {character(9), code(15), none, none}},
    {"backspace", {character(8), character(8), character(127), code(14)}},
    {"space", {character(32), character(32), character(32), character(32)}},
}};

constexpr const KeyCodes* named_key(std::string_view lower_case_name) {
    for (const NamedKey& key : named_keys)
        if (key.name == lower_case_name) return &key.codes;
    return nullptr;
}

// F1 to F10, n = 1..10.
constexpr KeyCodes function_key(int n) {
    return {code(58 + n), code(83 + n), code(93 + n), code(103 + n)};
}

// Ctrl with Break gives a Ctrl+C character and then an empty extended key.
inline constexpr std::array<Key, 2> ctrl_break = {character(3), code(0)};

// A letter key, 'a' to 'z' (either case): Shift gives the capital, Ctrl
// the control character, Alt the code of the key's place on the keyboard.
constexpr KeyCodes letter_key(char letter) {
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter + 32) : letter;
    return {character(lower), character(lower - 32), character(lower - 'a' + 1),
            code(alt_letter_code(lower))};
}

// The keys of the top row and beside it, by what they type unshifted on a
// US keyboard; only their Ctrl and Alt codes are the keyboard's own (Shift
// gives the layout's character as text).
struct TypingKey {
    char unshifted;
    std::optional<Key> ctrl, alt;
};
inline constexpr std::array<TypingKey, 15> typing_keys = {{
    {'1', none, code(120)},
    {'2', code(3), code(121)},
    {'3', none, code(122)},
    {'4', none, code(123)},
    {'5', none, code(124)},
    {'6', character(30), code(125)},
    {'7', none, code(126)},
    {'8', none, code(127)},
    {'9', none, code(128)},
    {'0', none, code(129)},
    {'-', character(31), code(130)},
    {'=', none, code(131)},
    {'[', character(27), none},
    {'\\', character(28), none},
    {']', character(29), none},
}};

constexpr const TypingKey* typing_key(char unshifted) {
    for (const TypingKey& key : typing_keys)
        if (key.unshifted == unshifted) return &key;
    return nullptr;
}

// What Ctrl or Alt, held alone, gives with a typing key: `letter` is the
// letter printed on the key, `typing` the top-row key at its place (its
// unshifted US character). Nothing for other keys and combinations the
// keyboard has no code for.
constexpr std::optional<Key> ctrl_or_alt_key(bool alt, std::optional<char> letter,
                                             std::optional<char> typing) {
    if (letter) return alt ? letter_key(*letter).alt : letter_key(*letter).ctrl;
    if (const TypingKey* key = typing ? typing_key(*typing) : nullptr)
        return alt ? key->alt : key->ctrl;
    return std::nullopt;
}

}  // namespace pc_keyboard

// A character code typed on the keypad with Alt held, as the PC's keyboard
// takes it: the digits build a number, of which the last three count, and
// letting Alt go gives the character of that number modulo 256 (nothing for
// 0, or when no digit was typed).
class AltNumber {
  public:
    void add_digit(int digit) {
        number_ = number_.value_or(0) * 10 + digit;
        if (*number_ > 999) *number_ %= 1000;
    }
    std::optional<Key> release() {
        const std::optional<int> number = number_;
        number_.reset();
        if (!number || (*number & 255) == 0) return std::nullopt;
        return Key::plain(static_cast<std::uint8_t>(*number & 255));
    }

  private:
    std::optional<int> number_;
};

// The codes the program's command keys are known by, read from the table.
namespace key_codes {
constexpr int plain_code(std::string_view name) {
    return pc_keyboard::named_key(name)->plain->code;
}
constexpr int ctrl_code(std::string_view name) { return pc_keyboard::named_key(name)->ctrl->code; }
inline constexpr int f1 = pc_keyboard::function_key(1).plain->code;  // F1..F10 follow on
inline constexpr int f7 = pc_keyboard::function_key(7).plain->code;
inline constexpr int shift_f1 = pc_keyboard::function_key(1).shift->code;
inline constexpr int ctrl_f1 = pc_keyboard::function_key(1).ctrl->code;
inline constexpr int alt_f1 = pc_keyboard::function_key(1).alt->code;
inline constexpr int home = plain_code("home");
inline constexpr int up = plain_code("up");
inline constexpr int page_up = plain_code("pgup");
inline constexpr int left = plain_code("left");
inline constexpr int right = plain_code("right");
inline constexpr int end = plain_code("end");
inline constexpr int down = plain_code("down");
inline constexpr int page_down = plain_code("pgdn");
inline constexpr int insert = plain_code("ins");
inline constexpr int del = plain_code("del");
inline constexpr int ctrl_left = ctrl_code("left");
inline constexpr int ctrl_right = ctrl_code("right");
inline constexpr int ctrl_end = ctrl_code("end");
inline constexpr int ctrl_page_down = ctrl_code("pgdn");
inline constexpr int ctrl_home = ctrl_code("home");
inline constexpr int ctrl_page_up = ctrl_code("pgup");
inline constexpr int alt_1 = pc_keyboard::typing_key('1')->alt->code;  // Alt+1..Alt+0 follow on
}  // namespace key_codes

// The mouse asking for the drawing cursor on pixel (x, y) of the drawing
// area. No key of the PC's, and no key code: it comes only to a wait that
// takes cursor moves, so that every key, <Code:255> of a key script
// included, stays a key.
struct PointerMove {
    int x = 0;
    int y = 0;
    friend bool operator==(const PointerMove&, const PointerMove&) = default;
};

// What a wait that takes cursor moves gives: a key or the mouse's move.
using CursorInput = std::variant<Key, PointerMove>;

}  // namespace zadiriz

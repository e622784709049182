// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_keys.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/typed_text.h"

namespace zadiriz {

namespace {

constexpr Key chr(int c) { return Key::plain(static_cast<std::uint8_t>(c)); }

WebKeyTranslation give(std::vector<Key> keys) {
    return WebKeyTranslation{WebKeyTranslation::Kind::keys, std::move(keys), 0};
}
WebKeyTranslation swallow() { return give({}); }
WebKeyTranslation of_kind(WebKeyTranslation::Kind kind) { return WebKeyTranslation{kind, {}, 0}; }

WebKeyTranslation give_or_swallow(const std::optional<Key>& key) {
    return key ? give({*key}) : swallow();
}

const pc_keyboard::KeyCodes& named(std::string_view name) { return *pc_keyboard::named_key(name); }

// The cursor block and the keypad's digits, which give the same keys
// whatever the state of Num Lock, by the table's names.
struct CursorKey {
    std::string_view grey;
    std::string_view keypad;
    std::string_view name;
};
constexpr std::array<CursorKey, 10> cursor_keys = {{
    {"Home", "Numpad7", "home"},
    {"ArrowUp", "Numpad8", "up"},
    {"PageUp", "Numpad9", "pgup"},
    {"ArrowLeft", "Numpad4", "left"},
    {"ArrowRight", "Numpad6", "right"},
    {"End", "Numpad1", "end"},
    {"ArrowDown", "Numpad2", "down"},
    {"PageDown", "Numpad3", "pgdn"},
    {"Insert", "Numpad0", "ins"},
    {"Delete", "NumpadDecimal", "del"},
}};

// The keys of the top row and beside it, by what they type unshifted on a
// US keyboard.
std::optional<char> typing_key_of(std::string_view code) {
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return code[5];
    constexpr std::pair<std::string_view, char> others[] = {{"Minus", '-'},
                                                            {"Equal", '='},
                                                            {"BracketLeft", '['},
                                                            {"Backslash", '\\'},
                                                            {"BracketRight", ']'}};
    for (const auto& [name, unshifted] : others)
        if (code == name) return unshifted;
    return std::nullopt;
}

// "F1".."F12" as 1..12, 0 for anything else.
int function_key_number(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int number = 0;
    for (const char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number >= 1 && number <= 12 ? number : 0;
}

int keypad_digit(std::string_view code) {
    if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9')
        return code[6] - '0';
    return -1;
}

// "KeyA".."KeyZ" as 'a'..'z'.
std::optional<char> position_letter(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<char>(code[3] - 'A' + 'a');
    return std::nullopt;
}

// The one code point of a key value that is a single character, 0 for a
// key name ("Enter") or anything else.
char32_t single_code_point(std::string_view utf8) {
    std::size_t length = 0;
    const char32_t point = first_code_point(utf8, length);
    return length == utf8.size() ? point : 0;
}

// The letter printed on the key: the layout's letter, or for layouts whose
// keys carry no Latin letter, the letter at that position on a US keyboard.
std::optional<char> key_letter(const DomKeyEvent& event) {
    const char32_t typed = single_code_point(event.key);
    if (typed >= U'a' && typed <= U'z') return static_cast<char>(typed);
    if (typed >= U'A' && typed <= U'Z') return static_cast<char>(typed - U'A' + U'a');
    return position_letter(event.code);
}

// AltGr (or Ctrl+Alt, which is AltGr on some systems) typing a character of
// its own, as opposed to Ctrl and Alt with the key's ordinary letter.
bool is_alt_graph_text(const DomKeyEvent& event) {
    if (!event.alt_graph && !(event.ctrl && event.alt)) return false;
    const char32_t typed = single_code_point(event.key);
    if (typed < 32 || typed == 127) return false;
    const auto letter = position_letter(event.code);
    char32_t folded = typed;
    if (folded >= U'A' && folded <= U'Z') folded += 32;
    return !letter || folded != static_cast<char32_t>(*letter);
}

WebKeyTranslation typed_text(const DomKeyEvent& event) {
    if (const auto character = printable_cp437(single_code_point(event.key)))
        return give({chr(*character)});
    // Dead keys, modifiers alone, characters the code page lacks.
    return swallow();
}

// Ctrl keys the program has no use for and the browser does: reload,
// the address bar, find, print and the zoom.
bool is_browser_ctrl_key(std::string_view code) {
    constexpr std::string_view keys[] = {"KeyR",  "KeyL",   "KeyF",      "KeyP",          "Equal",
                                         "Minus", "Digit0", "NumpadAdd", "NumpadSubtract"};
    for (const std::string_view key : keys)
        if (code == key) return true;
    return false;
}

}  // namespace

WebKeyTranslation translate_dom_key(const DomKeyEvent& event) {
    const bool shift = event.shift;
    const bool ctrl = event.ctrl && !event.alt_graph;
    const bool alt = event.alt && !event.alt_graph;
    const std::string_view code = event.code;

    if (event.meta || code == "PrintScreen" || code == "F11" || code == "F12")
        return of_kind(WebKeyTranslation::Kind::browser);
    // Tab moves the focus out of the picture, as everywhere on a page; the
    // program has no use for it.
    if (code == "Tab" && !ctrl && !alt) return of_kind(WebKeyTranslation::Kind::browser);
    if (ctrl && !alt && is_browser_ctrl_key(code)) return of_kind(WebKeyTranslation::Kind::browser);
    if (alt && !ctrl && (code == "Enter" || code == "NumpadEnter"))
        return of_kind(WebKeyTranslation::Kind::toggle_fullscreen);

    if (const int n = function_key_number(code); n >= 1 && n <= 10) {
        const pc_keyboard::KeyCodes keys = pc_keyboard::function_key(n);
        return give({*(alt ? keys.alt : ctrl ? keys.ctrl : shift ? keys.shift : keys.plain)});
    }

    if (alt && !ctrl) {
        if (const int digit = keypad_digit(code); digit >= 0)
            return WebKeyTranslation{WebKeyTranslation::Kind::alt_digit, {}, digit};
    }
    for (const CursorKey& key : cursor_keys) {
        if (code != key.grey && code != key.keypad) continue;
        const pc_keyboard::KeyCodes& codes = named(key.name);
        if (ctrl && alt) return swallow();
        if (alt) return code == key.grey ? give_or_swallow(codes.alt) : swallow();
        return give_or_swallow(ctrl ? codes.ctrl : codes.plain);
    }
    if (code == "Numpad5") return swallow();

    if (code == "Enter" || code == "NumpadEnter") {
        const pc_keyboard::KeyCodes& enter = named("enter");
        return give_or_swallow(ctrl ? enter.ctrl : enter.plain);
    }
    if (code == "Escape") return give_or_swallow(named("esc").plain);
    if (code == "Tab") return swallow();
    if (code == "Backspace") {
        const pc_keyboard::KeyCodes& backspace = named("backspace");
        return give_or_swallow(alt ? backspace.alt : ctrl ? backspace.ctrl : backspace.plain);
    }
    if (code == "Pause" || code == "ScrollLock") {
        // Ctrl with Pause (or Scroll Lock, its old place) is Ctrl+Break.
        if (ctrl) return give({pc_keyboard::ctrl_break.begin(), pc_keyboard::ctrl_break.end()});
        return swallow();
    }

    if (event.alt_graph || is_alt_graph_text(event)) return typed_text(event);
    if (!ctrl && !alt) return typed_text(event);

    if (code == "Space") return give_or_swallow(named("space").plain);
    if (ctrl && alt) return swallow();
    return give_or_swallow(
        pc_keyboard::ctrl_or_alt_key(alt, key_letter(event), typing_key_of(code)));
}

}  // namespace zadiriz

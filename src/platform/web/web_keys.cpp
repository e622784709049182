// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/web/web_keys.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/placed_keys.h"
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

// The grey cursor keys in the order of cursor_block_names.
constexpr std::array<std::string_view, 10> cursor_block = {
    "Home", "ArrowUp",   "PageUp",   "ArrowLeft", "ArrowRight",
    "End",  "ArrowDown", "PageDown", "Insert",    "Delete"};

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

// Where the key is, for the keys that do not follow the layout.
KeyPlace place_of(std::string_view code) {
    using Group = KeyPlace::Group;
    if (const int n = function_key_number(code); n >= 1 && n <= 10) return {Group::function, n};
    for (std::size_t i = 0; i < cursor_block.size(); ++i)
        if (code == cursor_block[i]) return {Group::cursor_block, static_cast<int>(i)};
    if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9')
        return {Group::keypad, code[6] - '0'};
    if (code == "NumpadDecimal") return {Group::keypad, 10};
    if (code == "Enter" || code == "NumpadEnter") return {Group::enter};
    if (code == "Escape") return {Group::escape};
    if (code == "Backspace") return {Group::backspace};
    if (code == "Pause" || code == "ScrollLock") return {Group::pause};
    return {};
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

    if (const auto placed = placed_keys(place_of(code), shift, ctrl, alt)) {
        if (placed->alt_digit)
            return WebKeyTranslation{WebKeyTranslation::Kind::alt_digit, {}, *placed->alt_digit};
        return give(placed->keys);
    }
    // Tab alone is the browser's (above); with Ctrl or Alt it is nothing.
    if (code == "Tab") return swallow();

    if (event.alt_graph || is_alt_graph_text(event)) return typed_text(event);
    if (!ctrl && !alt) return typed_text(event);

    if (code == "Space") return give_or_swallow(named("space").plain);
    if (ctrl && alt) return swallow();
    return give_or_swallow(
        pc_keyboard::ctrl_or_alt_key(alt, key_letter(event), typing_key_of(code)));
}

}  // namespace zadiriz

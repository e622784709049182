// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/sdl_keys.h"

#include <array>
#include <optional>

#include "platform/typed_text.h"

namespace zadiriz {

namespace {

KeyTranslation give(std::vector<Key> keys) {
    return KeyTranslation{KeyTranslation::Kind::keys, std::move(keys), 0};
}
KeyTranslation swallow() { return give({}); }
KeyTranslation host(KeyTranslation::Kind kind) { return KeyTranslation{kind, {}, 0}; }

// The cursor block and the keypad's digits, which give the same keys
// whatever the state of Num Lock, and their names in the keyboard's table.
struct CursorKey {
    SDL_Scancode grey;
    SDL_Scancode keypad;
    std::string_view name;
};
constexpr std::array<CursorKey, 10> cursor_keys = {{
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, "home"},
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, "up"},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, "pgup"},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, "left"},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, "right"},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, "end"},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, "down"},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, "pgdn"},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, "ins"},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, "del"},
}};

const pc_keyboard::KeyCodes& named(std::string_view name) { return *pc_keyboard::named_key(name); }

KeyTranslation give_or_swallow(std::optional<Key> key) { return key ? give({*key}) : swallow(); }

constexpr int keypad_digit(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_KP_0: return 0;
        case SDL_SCANCODE_KP_1: return 1;
        case SDL_SCANCODE_KP_2: return 2;
        case SDL_SCANCODE_KP_3: return 3;
        case SDL_SCANCODE_KP_4: return 4;
        case SDL_SCANCODE_KP_5: return 5;
        case SDL_SCANCODE_KP_6: return 6;
        case SDL_SCANCODE_KP_7: return 7;
        case SDL_SCANCODE_KP_8: return 8;
        case SDL_SCANCODE_KP_9: return 9;
        default: return -1;
    }
}

// The letter printed on the key: the layout's letter, or for layouts whose
// keys carry no Latin letter, the letter at that position on a US keyboard.
std::optional<char> key_letter(SDL_Scancode scancode, SDL_Keycode symbol) {
    if (symbol >= SDLK_a && symbol <= SDLK_z) return static_cast<char>('a' + (symbol - SDLK_a));
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
    return std::nullopt;
}

// The unshifted US character of the top row's keys and those beside the
// letters, by position, for their Ctrl and Alt codes.
std::optional<char> typing_key_of(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
    switch (scancode) {
        case SDL_SCANCODE_0: return '0';
        case SDL_SCANCODE_MINUS: return '-';
        case SDL_SCANCODE_EQUALS: return '=';
        case SDL_SCANCODE_LEFTBRACKET: return '[';
        case SDL_SCANCODE_BACKSLASH: return '\\';
        case SDL_SCANCODE_RIGHTBRACKET: return ']';
        default: return std::nullopt;
    }
}

// AltGr (or Ctrl+Alt, which is AltGr on some systems) typing a character of
// its own, as opposed to Alt with the key's ordinary character.
bool is_altgr_text(SDL_Keycode symbol, std::uint16_t modifiers, std::string_view following_text) {
    const bool ctrl = modifiers & KMOD_CTRL;
    const bool alt = modifiers & KMOD_ALT;
    const bool altgr_like = (modifiers & (KMOD_MODE | KMOD_RALT)) || (ctrl && alt);
    if (!altgr_like) return false;
    std::size_t length = 0;
    const char32_t typed = first_code_point(following_text, length);
    if (typed < 32 || typed == 127) return false;
    char32_t plain = static_cast<char32_t>(symbol);
    char32_t folded = typed;
    if (folded >= U'A' && folded <= U'Z') folded += 32;
    return folded != plain;
}

}  // namespace

KeyTranslation translate_key(SDL_Scancode scancode, SDL_Keycode symbol, std::uint16_t modifiers,
                             std::string_view following_text) {
    const bool shift = modifiers & KMOD_SHIFT;
    const bool ctrl = modifiers & KMOD_CTRL;
    const bool alt = modifiers & KMOD_ALT;

    // The desktop's keys first, then the host's, whatever the modifiers.
    if ((modifiers & KMOD_GUI) || scancode == SDL_SCANCODE_LGUI || scancode == SDL_SCANCODE_RGUI)
        return host(KeyTranslation::Kind::desktop);
    if (alt && (scancode == SDL_SCANCODE_TAB ||
                (!ctrl && (scancode == SDL_SCANCODE_SPACE || scancode == SDL_SCANCODE_ESCAPE))))
        return host(KeyTranslation::Kind::desktop);
    if (ctrl && alt &&
        (scancode == SDL_SCANCODE_LEFT || scancode == SDL_SCANCODE_RIGHT ||
         scancode == SDL_SCANCODE_UP || scancode == SDL_SCANCODE_DOWN))
        return host(KeyTranslation::Kind::desktop);
    if (scancode == SDL_SCANCODE_PRINTSCREEN || scancode == SDL_SCANCODE_SYSREQ)
        return host(KeyTranslation::Kind::print_screen);
    if (scancode == SDL_SCANCODE_F11) return host(KeyTranslation::Kind::toggle_fullscreen);
    if (alt && !ctrl && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER))
        return host(KeyTranslation::Kind::toggle_fullscreen);
    if (alt && !ctrl && scancode == SDL_SCANCODE_F4)
        return host(KeyTranslation::Kind::close_window);

    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        const pc_keyboard::KeyCodes keys =
            pc_keyboard::function_key(scancode - SDL_SCANCODE_F1 + 1);
        return give({*(alt ? keys.alt : ctrl ? keys.ctrl : shift ? keys.shift : keys.plain)});
    }
    if (scancode == SDL_SCANCODE_F12) return swallow();

    if (alt && !ctrl) {
        if (const int digit = keypad_digit(scancode); digit >= 0)
            return KeyTranslation{KeyTranslation::Kind::alt_digit, {}, digit};
    }
    for (const CursorKey& key : cursor_keys) {
        if (scancode != key.grey && scancode != key.keypad) continue;
        const pc_keyboard::KeyCodes& codes = named(key.name);
        if (ctrl && alt) return swallow();
        if (alt) return scancode == key.grey ? give({*codes.alt}) : swallow();
        if (ctrl) return give({*codes.ctrl});
        return give({*codes.plain});
    }
    if (scancode == SDL_SCANCODE_KP_5) return swallow();

    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: {
            const pc_keyboard::KeyCodes& enter = named("enter");
            return give({*(ctrl ? enter.ctrl : enter.plain)});
        }
        case SDL_SCANCODE_ESCAPE: return give({*named("esc").plain});
        case SDL_SCANCODE_TAB:
            if (ctrl || alt) return swallow();
            return give({*(shift ? named("tab").shift : named("tab").plain)});
        case SDL_SCANCODE_BACKSPACE: {
            const pc_keyboard::KeyCodes& backspace = named("backspace");
            return give({*(alt ? backspace.alt : ctrl ? backspace.ctrl : backspace.plain)});
        }
        case SDL_SCANCODE_PAUSE:
        case SDL_SCANCODE_SCROLLLOCK:
            // Ctrl with Pause (or Scroll Lock, its old place) is Ctrl+Break.
            if (ctrl) return give({pc_keyboard::ctrl_break.begin(), pc_keyboard::ctrl_break.end()});
            return swallow();
        default: break;
    }

    if (!ctrl && !alt) return KeyTranslation{};
    if (is_altgr_text(symbol, modifiers, following_text)) return KeyTranslation{};

    if (scancode == SDL_SCANCODE_SPACE) return give({*named("space").plain});
    if (ctrl && alt) return swallow();
    return give_or_swallow(
        pc_keyboard::ctrl_or_alt_key(alt, key_letter(scancode, symbol), typing_key_of(scancode)));
}

}  // namespace zadiriz

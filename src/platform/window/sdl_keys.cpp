// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/sdl_keys.h"

#include <array>
#include <optional>

#include "platform/placed_keys.h"
#include "platform/typed_text.h"

namespace zadiriz {

namespace {

// The empty digit only matters for alt_digit. The list is moved in, so the caller's keys are not
// copied twice.
KeyTranslation give(std::vector<Key> keys) {
    return KeyTranslation{KeyTranslation::Kind::keys, std::move(keys), 0};
}
// Not the same as a default KeyTranslation, whose kind is text: this one claims the press, so text
// that came with it is dropped too.
KeyTranslation swallow() { return give({}); }
KeyTranslation host(KeyTranslation::Kind kind) { return KeyTranslation{kind, {}, 0}; }

// The lookup's result is dereferenced unchecked, so pass only names the table is known to hold.
const pc_keyboard::KeyCodes& named(std::string_view name) { return *pc_keyboard::named_key(name); }

KeyTranslation give_or_swallow(std::optional<Key> key) { return key ? give({*key}) : swallow(); }

// The grey cursor keys in the order of cursor_block_names.
constexpr std::array<SDL_Scancode, 10> cursor_block = {
    SDL_SCANCODE_HOME,   SDL_SCANCODE_UP,    SDL_SCANCODE_PAGEUP, SDL_SCANCODE_LEFT,
    SDL_SCANCODE_RIGHT,  SDL_SCANCODE_END,   SDL_SCANCODE_DOWN,   SDL_SCANCODE_PAGEDOWN,
    SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE};

// Where the key is, for the keys that do not follow the layout.
KeyPlace place_of(SDL_Scancode scancode) {
    using Group = KeyPlace::Group;
    // SDL numbers F1 to F10 in a row, so F3 gives 3. F11 and F12 lie outside the range and are
    // dealt with in translate_key.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return {Group::function, scancode - SDL_SCANCODE_F1 + 1};
    // The index itself is the key's number within the group, so reordering the array changes what
    // the keys mean: Left, fourth in it, gives 3.
    for (std::size_t i = 0; i < cursor_block.size(); ++i)
        if (scancode == cursor_block[i]) return {Group::cursor_block, static_cast<int>(i)};
    // SDL puts keypad 0 after keypad 9, so this range gives 1 to 9 and zero needs its own case
    // below.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return {Group::keypad, scancode - SDL_SCANCODE_KP_1 + 1};
    switch (scancode) {
        case SDL_SCANCODE_KP_0: return {Group::keypad, 0};
        case SDL_SCANCODE_KP_PERIOD: return {Group::keypad, 10};
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return {Group::enter};
        case SDL_SCANCODE_ESCAPE: return {Group::escape};
        case SDL_SCANCODE_BACKSPACE: return {Group::backspace};
        case SDL_SCANCODE_PAUSE:
        case SDL_SCANCODE_SCROLLLOCK: return {Group::pause};
        default: return {};
    }
}

// The letter printed on the key: the layout's letter, or for layouts whose
// keys carry no Latin letter, the letter at that position on a US keyboard.
std::optional<char> key_letter(SDL_Scancode scancode, SDL_Keycode symbol) {
    // The layout's letter comes first: on a French keyboard the key at the US Q position has the
    // symbol SDLK_a and gives 'a', so Ctrl+A is where the user sees an A.
    if (symbol >= SDLK_a && symbol <= SDLK_z) return static_cast<char>('a' + (symbol - SDLK_a));
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
    return std::nullopt;
}

// The unshifted US character of the top row's keys and those beside the
// letters, by position, for their Ctrl and Alt codes.
std::optional<char> typing_key_of(SDL_Scancode scancode) {
    // As on the keypad, SDL's 0 follows 9, so 0 is a case of its own. The 3 key is two past the 1
    // key and gives '3'.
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
    // Right Alt counts by itself, but left Alt only together with Ctrl.
    const bool altgr_like = (modifiers & (KMOD_MODE | KMOD_RALT)) || (ctrl && alt);
    if (!altgr_like) return false;
    std::size_t length = 0;
    const char32_t typed = first_code_point(following_text, length);
    if (typed < 32 || typed == 127) return false;
    char32_t plain = static_cast<char32_t>(symbol);
    char32_t folded = typed;
    // The symbol is the unshifted letter, so a capital is folded before comparing: right
    // Alt+Shift+A types 'A' (65), which becomes 97 and equals SDLK_a, so it remains an Alt
    // combination. '@' from the Q key differs from 'q' and counts as text.
    if (folded >= U'A' && folded <= U'Z') folded += 32;
    return folded != plain;
}

}  // namespace

// The first matching test decides, so the order of the tests is part of the behaviour.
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
    // Tested before placed_keys, which would otherwise be asked about these four as part of the
    // cursor block. Ctrl+Alt+Home still goes on to it.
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

    // A result here is final even if its key list is empty; only no result at all lets the later
    // tests run.
    if (const auto placed = placed_keys(place_of(scancode), shift, ctrl, alt)) {
        if (placed->alt_digit)
            return KeyTranslation{KeyTranslation::Kind::alt_digit, {}, *placed->alt_digit};
        return give(placed->keys);
    }
    if (scancode == SDL_SCANCODE_F12) return swallow();
    if (scancode == SDL_SCANCODE_TAB) {
        if (ctrl || alt) return swallow();
        return give({*(shift ? named("tab").shift : named("tab").plain)});
    }

    // The default kind is text: the character comes from the text event, and giving a key here as
    // well would type it twice.
    if (!ctrl && !alt) return KeyTranslation{};
    // Must precede the Ctrl and Alt codes, or a right Alt press that types '@' would be taken for
    // Alt+Q.
    if (is_altgr_text(symbol, modifiers, following_text)) return KeyTranslation{};

    if (scancode == SDL_SCANCODE_SPACE) return give({*named("space").plain});
    if (ctrl && alt) return swallow();
    // Exactly one of Ctrl and Alt is held by now, so `alt` alone tells which. A combination
    // without a code is swallowed, so its text is not typed instead.
    return give_or_swallow(
        pc_keyboard::ctrl_or_alt_key(alt, key_letter(scancode, symbol), typing_key_of(scancode)));
}

}  // namespace zadiriz

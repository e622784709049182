// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/x11_window.h"

#include <SDL_syswm.h>

#include <array>
#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#endif

namespace zadiriz {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool x11_of(SDL_Window* window, Display*& display, Window& id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return display != nullptr;
}

// How long a desktop's window switcher is given to take the keyboard.
constexpr Uint32 switcher_reaction_ms = 40;

struct ModifierKey {
    Uint16 modifier;
    KeySym keysym;
};
constexpr std::array<ModifierKey, 8> modifier_keys = {{
    {KMOD_LCTRL, XK_Control_L},
    {KMOD_RCTRL, XK_Control_R},
    {KMOD_LSHIFT, XK_Shift_L},
    {KMOD_RSHIFT, XK_Shift_R},
    {KMOD_LALT, XK_Alt_L},
    {KMOD_RALT, XK_Alt_R},
    {KMOD_LGUI, XK_Super_L},
    {KMOD_RGUI, XK_Super_R},
}};

// The X key symbol of SDL's key code, for the keys a desktop binds.
KeySym keysym_of(SDL_Keycode key) {
    switch (key) {
        case SDLK_TAB: return XK_Tab;
        case SDLK_ESCAPE: return XK_Escape;
        case SDLK_RETURN: return XK_Return;
        case SDLK_BACKSPACE: return XK_BackSpace;
        case SDLK_DELETE: return XK_Delete;
        case SDLK_LEFT: return XK_Left;
        case SDLK_RIGHT: return XK_Right;
        case SDLK_UP: return XK_Up;
        case SDLK_DOWN: return XK_Down;
        case SDLK_HOME: return XK_Home;
        case SDLK_END: return XK_End;
        case SDLK_PAGEUP: return XK_Page_Up;
        case SDLK_PAGEDOWN: return XK_Page_Down;
        case SDLK_INSERT: return XK_Insert;
        case SDLK_PRINTSCREEN: return XK_Print;
        case SDLK_LGUI: return XK_Super_L;
        case SDLK_RGUI: return XK_Super_R;
        default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return XK_F1 + static_cast<KeySym>(key - SDLK_F1);
    // The printable characters have the same numbers in both.
    if (key >= ' ' && key <= '~') return static_cast<KeySym>(key);
    return NoSymbol;
}

bool key_down(const std::array<char, 32>& keys, KeyCode code) {
    return code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
}
#endif

}  // namespace

std::optional<std::pair<int, int>> x11_window_size(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window id = 0;
    if (!x11_of(window, display, id)) return std::nullopt;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, id, &attributes)) return std::nullopt;
    return std::pair{attributes.width, attributes.height};
#else
    (void)window;
    return std::nullopt;
#endif
}

bool x11_pass_on(SDL_Window* window, SDL_Keycode key, Uint16 modifiers) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window id = 0;
    if (!x11_of(window, display, id)) return false;
    // XTest is on every X desktop, yet seldom its development files: it is
    // looked up when first needed rather than linked.
    using FakeKey = int (*)(Display*, unsigned, int, unsigned long);
    void* const library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    const auto fake = reinterpret_cast<FakeKey>(dlsym(library, "XTestFakeKeyEvent"));
    // The window's own connection first lets go of the keyboard; the keys
    // go through a connection of their own, as any other input would.
    XSync(display, False);
    Display* const other = XOpenDisplay(XDisplayString(display));
    const KeyCode code = other ? XKeysymToKeycode(other, keysym_of(key)) : 0;
    const bool sent = fake && code != 0;
    if (sent) {
        std::array<char, 32> held{};
        XQueryKeymap(other, held.data());
        std::vector<KeyCode> pressed;
        for (const ModifierKey& modifier : modifier_keys) {
            if (!(modifiers & modifier.modifier)) continue;
            const KeyCode modifier_code = XKeysymToKeycode(other, modifier.keysym);
            if (modifier_code == 0 || modifier_code == code || key_down(held, modifier_code))
                continue;
            fake(other, modifier_code, True, 0);
            pressed.push_back(modifier_code);
        }
        fake(other, code, True, 0);
        // A window switcher (Alt+Tab, Super+Tab) takes the keyboard once it
        // has read the press, to see the modifiers let go: it is given the
        // time to do so. Other combinations act on the press alone, and
        // let go at once they hold no modifier down that the next keys
        // would meet.
        if (keysym_of(key) == XK_Tab) {
            XSync(other, False);
            SDL_Delay(switcher_reaction_ms);
        }
        fake(other, code, False, 0);
        for (auto at = pressed.rbegin(); at != pressed.rend(); ++at) fake(other, *at, False, 0);
        XSync(other, False);
    }
    if (other) XCloseDisplay(other);
    dlclose(library);
    return sent;
#else
    (void)window;
    (void)key;
    (void)modifiers;
    return false;
#endif
}

std::optional<bool> x11_modifier_held(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window id = 0;
    if (!x11_of(window, display, id)) return std::nullopt;
    std::array<char, 32> held{};
    XQueryKeymap(display, held.data());
    for (const ModifierKey& modifier : modifier_keys)
        if (key_down(held, XKeysymToKeycode(display, modifier.keysym))) return true;
    for (const KeySym other : {XK_ISO_Level3_Shift, XK_Mode_switch, XK_Meta_L, XK_Meta_R})
        if (key_down(held, XKeysymToKeycode(display, other))) return true;
    return false;
#else
    (void)window;
    return std::nullopt;
#endif
}

std::optional<bool> x11_has_focus(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window id = 0;
    if (!x11_of(window, display, id)) return std::nullopt;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The keyboard following the pointer (no window manager): the X server
    // cannot say.
    if (focus == PointerRoot) return std::nullopt;
    if (focus == id || focus == None) return focus == id;
    // The window itself or one inside it (an input method's). The focus
    // may be a window that is going away: that is no error here.
    XSync(display, False);
    const auto previous_handler = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    bool inside = false;
    for (int depth = 0; focus != None && depth < 16; ++depth) {
        if (focus == id) {
            inside = true;
            break;
        }
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, focus, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (parent == root) break;
        focus = parent;
    }
    XSync(display, False);
    XSetErrorHandler(previous_handler);
    return inside;
#else
    (void)window;
    return std::nullopt;
#endif
}

std::optional<bool> x11_holds_keyboard(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = nullptr;
    Window id = 0;
    if (!x11_of(window, display, id)) return std::nullopt;
    // As SDL grabs it.
    return XGrabKeyboard(display, id, True, GrabModeAsync, GrabModeAsync, CurrentTime) ==
           GrabSuccess;
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/x11_window.h"

#include <SDL_syswm.h>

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

bool x11_replay_tab(SDL_Window* window) {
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
    // The window's own connection first lets go of the keyboard; the key
    // goes through a connection of its own, as any other input would.
    XSync(display, False);
    Display* const other = XOpenDisplay(XDisplayString(display));
    const KeyCode tab = other ? XKeysymToKeycode(other, XK_Tab) : 0;
    const bool sent = fake && tab != 0;
    if (sent) {
        fake(other, tab, True, 0);
        fake(other, tab, False, 0);
        XSync(other, False);
    }
    if (other) XCloseDisplay(other);
    dlclose(library);
    return sent;
#else
    (void)window;
    return false;
#endif
}

}  // namespace zadiriz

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
    const KeyCode tab = XKeysymToKeycode(display, XK_Tab);
    const bool sent = fake && tab != 0;
    if (sent) {
        fake(display, tab, True, 0);
        fake(display, tab, False, 0);
        XFlush(display);
    }
    dlclose(library);
    return sent;
#else
    (void)window;
    return false;
#endif
}

}  // namespace zadiriz

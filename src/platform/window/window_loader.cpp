// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/window/window_loader.h"

#include <dlfcn.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/window/window_module.h"

#ifndef ZADIRIZ_VERSION
#define ZADIRIZ_VERSION "0.0"
#endif
// The private library folder as seen from the installed program's folder.
#ifndef ZADIRIZ_MODULE_DIR_FROM_BIN
#define ZADIRIZ_MODULE_DIR_FROM_BIN "../lib/zadiriz"
#endif

namespace zadiriz {

namespace fs = std::filesystem;

namespace {

// Only these two places, by full path: the module is never looked up on
// the library search path, where another file of its name could stand.
std::vector<fs::path> module_places() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path folder = exe.parent_path();
    return {folder / window_module_file,
            (folder / ZADIRIZ_MODULE_DIR_FROM_BIN / window_module_file).lexically_normal()};
}

std::optional<int> window_scale(std::string_view text) {
    int scale = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), scale);
    if (error != std::errc() || end != text.data() + text.size() || scale < 1 || scale > 16)
        return std::nullopt;
    return scale;
}

std::string check_scale(std::string_view text) {
    if (window_scale(text)) return "";
    return "--scale wants a whole number from 1 to 16 (not '" + std::string(text) + "')";
}

constexpr std::array window_options = {
    BackendOption{"--scale", "N", "first window size, N times 320 by 240", false, check_scale},
    BackendOption{"--fullscreen", "", "start in full screen"},
    BackendOption{"--mute", "", "no sound"},
    BackendOption{"--no-grab", "", "leave the desktop its keyboard shortcuts"},
};

BackendOpening open_window(const BackendSettings& settings, const Drives& drives) {
    WindowOptions window;
    if (const auto scale = settings.find("--scale"); scale != settings.end())
        window.scale = window_scale(scale->second).value_or(0);
    window.fullscreen = settings.contains("--fullscreen");
    window.mute = settings.contains("--mute");
    window.no_grab = settings.contains("--no-grab");
    // The working folder only where no drive is current; one that has been
    // removed leaves none, and Print Screen reports its failure.
    if (const auto folder = drives.folder_of(drives.current_drive())) {
        window.screenshot_folder = *folder;
    } else {
        std::error_code gone;
        window.screenshot_folder = fs::current_path(gone);
    }
    BackendOpening opening;
    opening.backend = open_window_backend(window, opening.error);
    if (!opening.backend) opening.status = 1;
    return opening;
}

}  // namespace

const BackendEntry window_backend_entry{"window", window_options, true, open_window};

std::unique_ptr<Backend> open_window_backend(const WindowOptions& options, std::string& error) {
    std::error_code ignored;
    for (const fs::path& place : module_places()) {
        if (!fs::is_regular_file(place, ignored)) continue;
        // Kept loaded to the end of the process: the back-end's code and the
        // libraries it started (SDL's threads, its exit handlers) live there.
        void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            const char* why = ::dlerror();
            error = "cannot load the window back-end (" + std::string(why ? why : "unknown") +
                    "); try --headless";
            return nullptr;
        }
        const auto* entry = static_cast<const WindowModule*>(::dlsym(module, window_module_symbol));
        if (entry == nullptr || !matches_this_program(*entry, ZADIRIZ_VERSION)) {
            error = "the window back-end " + place.string() +
                    " belongs to another build of zadiriz; try --headless";
            return nullptr;
        }
        return entry->open(options, error);
    }
    error = std::string("no window back-end (") + window_module_file +
            ") is installed with this program; try --headless";
    return nullptr;
}

}  // namespace zadiriz

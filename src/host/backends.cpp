// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/backends.h"

#include <array>

#include "platform/headless/headless_backend.h"
#include "platform/window/window_loader.h"

namespace zadiriz {

namespace {

// Keeps the fixed list of back-ends and answers questions about their options by walking it in
// order, so the earlier entry wins a shared option name and the last place makes an entry the
// default.
constexpr std::array backends = {
    &headless_backend_entry,
    &window_backend_entry,
};

}  // namespace

std::span<const BackendEntry* const> registered_backends() { return backends; }

std::pair<const BackendEntry*, const BackendOption*> backend_option(std::string_view name) {
    for (const BackendEntry* entry : backends)
        for (const BackendOption& option : entry->options)
            if (option.name == name) return {entry, &option};
    return {nullptr, nullptr};
}

const BackendEntry& chosen_backend(const BackendSettings& settings) {
    for (const BackendEntry* entry : backends)
        for (const BackendOption& option : entry->options)
            if (option.chooses && settings.contains(option.name)) return *entry;
    // Tuning options alone also end here, since their `chooses` is false.
    return *backends.back();
}

}  // namespace zadiriz

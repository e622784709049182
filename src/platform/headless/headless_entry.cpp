// SPDX-License-Identifier: GPL-2.0-or-later
// The headless back-end as the host's command line knows it.
#include <array>

#include "platform/backend_entry.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script_file.h"
#include "platform/text_out.h"

namespace zadiriz {

namespace {

constexpr std::array headless_options = {
    BackendOption{"--keys", "FILE",
                  "take the keys from a key script (- for standard input), headless", true},
    BackendOption{"--headless", "", "no window; the run ends at the first key wait", true},
};

// Without --keys the script is empty: the run ends at the first key wait.
BackendOpening open_headless(const BackendSettings& settings, const Drives&) {
    BackendOpening opening;
    std::vector<ScriptItem> script;
    if (const auto keys = settings.find("--keys"); keys != settings.end()) {
        const std::string& path = keys->second;
        std::string why;
        const std::optional<std::string> text = read_key_script_file(path, why);
        if (!text) {
            opening.error = "cannot read the key script " + printable_name(path) + ": " + why;
            opening.status = 2;
            return opening;
        }
        try {
            script = parse_key_script(*text, path == "-" ? "<stdin>" : path);
        } catch (const KeyScriptError& error) {
            // The script's own name and the text it holds are in the message.
            opening.error = printable_name(error.what());
            opening.status = 2;
            return opening;
        }
    }
    opening.backend = std::make_unique<HeadlessBackend>(std::move(script));
    return opening;
}

}  // namespace

const BackendEntry headless_backend_entry{"headless", headless_options, false, open_headless};

}  // namespace zadiriz

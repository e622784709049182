// SPDX-License-Identifier: GPL-2.0-or-later
// The fuzzers' way of running the whole program headless on a key script.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "shell/program.h"

namespace zadiriz::fuzzing {

// The script the input spells, without its real-time waits (they only slow
// the search down) and cut to `max_keys`; none when it does not parse.
inline std::optional<std::vector<ScriptItem>> fuzz_script(const std::string& keys,
                                                          std::size_t max_keys) {
    std::vector<ScriptItem> script;
    try {
        script = parse_key_script(keys, "fuzz");
    } catch (const KeyScriptError&) {
        return std::nullopt;
    }
    std::erase_if(script,
                  [](const ScriptItem& item) { return item.kind == ScriptItem::Kind::wait; });
    if (script.size() > max_keys) script.resize(max_keys);
    return script;
}

// Runs a fresh program on `script` with `drive` as drive C.
inline void run_program_on(const std::filesystem::path& drive, std::vector<ScriptItem> script) {
    Drives drives;
    drives.mount('C', drive);
    drives.set_data_folder(ZADIRIZ_SOURCE_DATA_DIR);
    HeadlessBackend backend(std::move(script));
    Platform platform(backend, drives, {});
    Program program(platform);
    program.run();
}

}  // namespace zadiriz::fuzzing

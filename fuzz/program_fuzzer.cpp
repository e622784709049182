// SPDX-License-Identifier: GPL-2.0-or-later
// Drives the whole program headless on outside input. Each target is this
// file built with a file name and a key script: the input becomes that file
// on drive C and the script makes the program read it. Without a file name
// the input is itself the key script, typed after the keys that reach the
// command loop (or from the title on, after a first line "#title").
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "headless_run.h"

#ifndef FUZZ_FILE_NAME
#define FUZZ_FILE_NAME ""
#endif
#ifndef FUZZ_KEYS
#define FUZZ_KEYS ""
#endif
#ifndef FUZZ_START_KEYS
#define FUZZ_START_KEYS ""
#endif

namespace {

namespace fs = std::filesystem;
using namespace zadiriz;

// The longest key script taken from the input; more finds nothing new, and
// a thousand of the slowest commands (saves, whole-screen inversions) still
// run in a few seconds under the sanitizers.
constexpr std::size_t max_keys = 1000;

const fs::path& drive_folder() {
    static const fs::path folder =
        fs::temp_directory_path() / ("zadiriz-fuzz-" + std::to_string(::getpid()));
    return folder;
}

// Each run starts on an empty drive, so what one run saved cannot change the
// next one.
void empty_drive() {
    fs::remove_all(drive_folder());
    fs::create_directories(drive_folder());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string file_name = FUZZ_FILE_NAME;
    empty_drive();
    if (file_name.empty()) {
        const std::string_view title_line = "#title\n";
        const bool from_title = input.starts_with(title_line);
        auto script = fuzzing::fuzz_script(from_title ? input : FUZZ_START_KEYS + input, max_keys);
        if (script) fuzzing::run_program_on(drive_folder(), std::move(*script));
        return 0;
    }
    {
        std::ofstream out(drive_folder() / file_name, std::ios::binary | std::ios::trunc);
        out << input;
    }
    fuzzing::run_program_on(drive_folder(), parse_key_script(FUZZ_KEYS, "fuzz target"));
    return 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// How a back-end joins the host: its name, its own command-line options and
// the way it is made. Each back-end gives one BackendEntry; the host lists
// them in one place (host/backends.cpp), and its command line, --help and
// choice of back-end are read from that list.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/drives.h"

namespace zadiriz {

struct BackendOption {
    std::string_view name;  // "--scale"
    // As --help writes it ("N", "FILE"); empty for a flag, which takes none.
    std::string_view value_name;
    // The rest of its --help line.
    std::string_view meaning;
    // Giving it asks for this back-end (--keys, --headless); otherwise it
    // only tunes the back-end when that one is chosen (--scale).
    bool chooses = false;
    // One line saying why a value is refused, empty when it is good; null
    // takes any value.
    std::string (*check)(std::string_view value) = nullptr;
};

// The back-end options given on the command line, by name, with their
// values (a flag's is empty); the last of a repeated option counts.
using BackendSettings = std::map<std::string, std::string, std::less<>>;

struct BackendOpening {
    // Null when the back-end cannot be opened; then `error` is one line
    // saying why and `status` the exit status (2 for a bad option's value,
    // 1 for a machine that cannot give it).
    std::unique_ptr<Backend> backend;
    std::string error;
    int status = 0;
};

struct BackendEntry {
    std::string_view name;
    std::span<const BackendOption> options;
    // Whether a person watches it: a start that fails before the program
    // runs is then shown on its screen too (a desktop's double click has no
    // terminal to read the error line in).
    bool watched = false;
    // Called once, after the command line was taken and the drives mounted.
    BackendOpening (*open)(const BackendSettings& settings, const Drives& drives) = nullptr;
};

}  // namespace zadiriz

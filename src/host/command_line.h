// SPDX-License-Identifier: GPL-2.0-or-later
// The host's command line. The program itself asks everything in dialogue;
// these options only choose the back-end, the drives and the dumps. The
// back-ends' own options are theirs (host/backends.h).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/conversion.h"
#include "platform/backend_entry.h"

namespace zadiriz {

struct CommandLine {
    // The options of the back-ends (host/backends.h): --keys, --scale...
    BackendSettings backend_settings;
    std::vector<std::pair<char, std::string>> drives;
    bool monochrome = false;
    std::optional<std::string> dump_pic;
    std::optional<std::string> dump_png;
    std::optional<std::string> dump_text;
    std::optional<std::string> tone_log;
    // --convert IN OUT and --thumbnail IN OUT SIZE, with the options that
    // go with them; then nothing else runs.
    std::optional<ConversionRequest> conversion;
    // FILE.PIC: the picture to start with, and the name the program knows
    // it by in its folder (its alias when its own name is long).
    std::optional<std::string> picture_file;
    std::optional<std::string> picture_name;
    bool help = false;
    bool version = false;
};

struct CommandLineResult {
    CommandLine options;
    // One line saying what was wrong; empty when the line was good.
    std::string error;
    // One line saying why the picture to start with cannot be opened at
    // all, when the rest of the line is good: a window run shows it in the
    // window too, since a desktop's double click has no terminal.
    std::string picture_error;
};

// Checks drive letters (A to Z) and that each drive's folder exists, and
// finds the picture to start with.
CommandLineResult parse_command_line(const std::vector<std::string>& arguments);

std::string usage_text();

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// Reading a key script's text from a file or from standard input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zadiriz {

// The most bytes one key script file may hold. Far more than a million keys
// need, and little enough that an endless source (/dev/zero) is refused
// after reading just past it.
inline constexpr std::size_t max_script_bytes = 16 * 1024 * 1024;

// The text of the key script at `path` ("-" is standard input). A pipe is
// read to its end, which may wait for its writer. On failure: nullopt, and
// `error` says why in words that follow the path (a folder, a missing
// file, a script over max_script_bytes).
std::optional<std::string> read_key_script_file(const std::string& path, std::string& error);

}  // namespace zadiriz

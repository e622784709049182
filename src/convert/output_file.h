// SPDX-License-Identifier: GPL-2.0-or-later
// Writing a converted picture where the user named it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace zadiriz {

// Writes `bytes` to a new file beside `path` and then renames it over
// `path`, so the named file is either the old one, untouched, or the whole
// new one. Returns an empty text, or why it failed (the new file is gone).
// The data is not synced to the disk.
std::string write_file_replacing(const std::filesystem::path& path,
                                 std::span<const std::uint8_t> bytes);

}  // namespace zadiriz

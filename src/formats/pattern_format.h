// SPDX-License-Identifier: GPL-2.0-or-later
// The pattern file: the whole pattern buffer, 4000 two-byte records (the
// image header and its rows as get_block makes them, then whatever the
// buffer held after them). Pure over bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zadiriz {

inline constexpr std::size_t pattern_buffer_bytes = 8000;

// The buffer a pattern file gives: its first 8000 bytes, zeros past the end
// of a shorter file; nothing after 8000 is looked at.
std::vector<std::uint8_t> pattern_records(std::span<const std::uint8_t> file);

// The file a save leaves: the buffer's 8000 bytes over the start of the old
// file (empty when there was none), so a longer old file keeps its bytes
// after the first 8000.
std::vector<std::uint8_t> pattern_file_bytes(std::span<const std::uint8_t> buffer,
                                             std::vector<std::uint8_t> old_file);

}  // namespace zadiriz

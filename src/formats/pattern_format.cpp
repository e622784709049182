// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/pattern_format.h"

#include <algorithm>

namespace zadiriz {

std::vector<std::uint8_t> pattern_records(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> records(pattern_buffer_bytes, 0);
    // The smaller size bounds the copy: a 3000-byte file leaves the last 5000 bytes at zero.
    std::copy_n(file.begin(), std::min(file.size(), pattern_buffer_bytes), records.begin());
    return records;
}

std::vector<std::uint8_t> pattern_file_bytes(std::span<const std::uint8_t> buffer,
                                             std::vector<std::uint8_t> old_file) {
    // Only ever grows the old file, so one of 9000 bytes keeps its last 1000, while a shorter one
    // is padded with zeros.
    if (old_file.size() < pattern_buffer_bytes) old_file.resize(pattern_buffer_bytes);
    std::copy_n(buffer.begin(), std::min(buffer.size(), pattern_buffer_bytes), old_file.begin());
    return old_file;
}

}  // namespace zadiriz

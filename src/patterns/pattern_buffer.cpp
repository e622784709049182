#include <algorithm>
#include <cstdlib>

#include "patterns/patterns.h"

namespace zadiriz {

int pattern_size_estimate(Point anchor, Point cursor) {
    const int w = std::abs(cursor.x - anchor.x);
    const int h = std::abs(cursor.y - anchor.y);
    return (2 * w + 7) / 8 * h + 4;
}

std::vector<std::uint8_t> pattern_bytes(const ProgramState& state) {
    std::vector<std::uint8_t> bytes(pattern_buffer_bytes);
    for (std::size_t i = 0; i < state.pattern_buffer.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(state.pattern_buffer[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(state.pattern_buffer[i] >> 8);
    }
    return bytes;
}

void store_pattern_bytes(ProgramState& state, std::span<const std::uint8_t> bytes) {
    const std::size_t count = std::min(bytes.size(), pattern_buffer_bytes);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t& word = state.pattern_buffer[i / 2];
        if (i % 2 == 0)
            word = static_cast<std::uint16_t>((word & 0xFF00) | bytes[i]);
        else
            word = static_cast<std::uint16_t>((word & 0x00FF) | (bytes[i] << 8));
    }
}

}  // namespace zadiriz

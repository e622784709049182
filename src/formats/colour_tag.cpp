// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/colour_tag.h"

#include <array>
#include <cstdint>
#include <span>

namespace zadiriz {

namespace {

// Finds and stores the colour tag in display memory. Each offset builds on the one before, so
// reader and writer share one layout, and both take the check byte from crc8 over everything ahead
// of it. Reading gives up at the first test that fails.
constexpr std::array<std::uint8_t, 7> signature = {'Z', 'A', 'D', 'I', 'R', 'I', 'Z'};
constexpr std::size_t version_at = signature.size();
constexpr std::size_t palette_at = version_at + 1;
constexpr std::size_t background_at = palette_at + 1;
constexpr std::size_t check_at = background_at + 1;
static_assert(check_at + 1 == colour_tag_size);
// The tag must end before the odd rows begin, or writing it would change visible pixels.
static_assert(colour_tag_offset + colour_tag_size <= odd_rows_offset);

// A CRC rather than a sum: it catches a swapped pair of bytes as well as
// any one changed byte.
std::uint8_t crc8(std::span<const std::uint8_t> bytes) {
    std::uint8_t crc = 0;
    for (const std::uint8_t byte : bytes) {
        crc = static_cast<std::uint8_t>(crc ^ byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The cast drops the bit shifted out: 0x80 becomes 0x100, then 0x107, and is kept as
            // 0x07.
            crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
        }
    }
    return crc;
}

std::span<const std::uint8_t, colour_tag_size> tag_bytes(const VideoMemory& video) {
    return std::span<const std::uint8_t, colour_tag_size>(video.data() + colour_tag_offset,
                                                          colour_tag_size);
}

}  // namespace

std::optional<ColourTag> read_colour_tag(const VideoMemory& video) {
    const auto tag = tag_bytes(video);
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (tag[i] != signature[i]) return std::nullopt;
    }
    if (tag[version_at] != colour_tag_version) return std::nullopt;
    if (tag[check_at] != crc8(tag.first(check_at))) return std::nullopt;
    // A matching check does not prove the values are in range, so a palette of 2 is still refused
    // here.
    if (tag[palette_at] > 1 || tag[background_at] > 15) return std::nullopt;
    return ColourTag{tag[palette_at], tag[background_at]};
}

void write_colour_tag(VideoMemory& video, ColourTag tag) {
    std::uint8_t* const at = video.data() + colour_tag_offset;
    for (std::size_t i = 0; i < signature.size(); ++i) at[i] = signature[i];
    at[version_at] = colour_tag_version;
    at[palette_at] = static_cast<std::uint8_t>(tag.palette & 1);
    at[background_at] = static_cast<std::uint8_t>(tag.background & 15);
    // Comes last because it covers the ten bytes stored above, with the colours already masked.
    at[check_at] = crc8(std::span<const std::uint8_t>(at, check_at));
}

}  // namespace zadiriz

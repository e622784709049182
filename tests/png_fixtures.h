// SPDX-License-Identifier: GPL-2.0-or-later
// PNG files that no encoder would write.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace zadiriz::testing {

// The signature and a well-formed IHDR chunk (8-bit RGB) claiming `width`
// by `height` pixels, then an empty IDAT and IEND: whatever reads it has
// to decide on the size before any pixel.
inline std::vector<std::uint8_t> png_claiming_size(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto word = [&](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    const auto chunk = [&](std::string_view type, const std::vector<std::uint8_t>& data) {
        word(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = bytes.size();
        bytes.insert(bytes.end(), type.begin(), type.end());
        bytes.insert(bytes.end(), data.begin(), data.end());
        word(static_cast<std::uint32_t>(
            ::crc32(0, bytes.data() + start, static_cast<uInt>(bytes.size() - start))));
    };
    std::vector<std::uint8_t> header;
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(value >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    chunk("IHDR", header);
    chunk("IDAT", {});
    chunk("IEND", {});
    return bytes;
}

}  // namespace zadiriz::testing

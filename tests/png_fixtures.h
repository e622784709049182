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
inline void put_png_word(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void put_png_chunk(std::vector<std::uint8_t>& bytes, std::string_view type,
                          const std::vector<std::uint8_t>& data) {
    put_png_word(bytes, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), type.begin(), type.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    put_png_word(bytes, static_cast<std::uint32_t>(::crc32(
                            0, bytes.data() + start, static_cast<uInt>(bytes.size() - start))));
}

// The signature and IHDR of an 8-bit RGB image.
inline std::vector<std::uint8_t> png_start(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put_png_word(header, width);
    put_png_word(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    put_png_chunk(bytes, "IHDR", header);
    return bytes;
}

inline std::vector<std::uint8_t> png_claiming_size(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = png_start(width, height);
    put_png_chunk(bytes, "IDAT", {});
    put_png_chunk(bytes, "IEND", {});
    return bytes;
}

// A 1 by 1 image of `red, green, blue` whose compressed data goes on for
// `extra_bytes` of zeros beyond its one row, and whose file ends in the
// middle of that: a reader that stops at the end of the image reads it
// whole, one that reads on finds the file cut short.
inline std::vector<std::uint8_t> png_with_endless_data(std::uint8_t red, std::uint8_t green,
                                                       std::uint8_t blue, std::size_t extra_bytes) {
    std::vector<std::uint8_t> raw(4 + extra_bytes, 0);
    raw[1] = red;
    raw[2] = green;
    raw[3] = blue;
    uLongf size = ::compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> compressed(size);
    ::compress(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    compressed.resize(size);
    std::vector<std::uint8_t> bytes = png_start(1, 1);
    // The first chunk holds well more than the row's few bytes and is
    // whole, its CRC read as the image ends; the file is cut inside the
    // second.
    const auto split = compressed.begin() + static_cast<std::ptrdiff_t>(compressed.size() / 4);
    put_png_chunk(bytes, "IDAT", std::vector<std::uint8_t>(compressed.begin(), split));
    const std::vector<std::uint8_t> rest(split, compressed.end());
    put_png_chunk(bytes, "IDAT", rest);
    bytes.resize(bytes.size() - rest.size() / 2);
    return bytes;
}

}  // namespace zadiriz::testing

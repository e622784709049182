// SPDX-License-Identifier: GPL-2.0-or-later
// Picture files made by hand, as the tests of the format and of loading
// want them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zadiriz::testing {

// A picture file as another program of the era writes it: marker, segment,
// offset, the length word, `image` and whatever trails it.
inline std::vector<std::uint8_t> picture_file(int length_word,
                                              const std::vector<std::uint8_t>& image,
                                              const std::vector<std::uint8_t>& trailer = {0x1A}) {
    const std::vector<std::uint8_t> header = {0xFD,
                                              0x00,
                                              0xB8,
                                              0x00,
                                              0x00,
                                              static_cast<std::uint8_t>(length_word & 0xFF),
                                              static_cast<std::uint8_t>(length_word >> 8)};
    // Sized first and the pieces copied in: g++ 12 at -O3 sees a false
    // out-of-bounds copy (-Warray-bounds) when a short list grows.
    std::vector<std::uint8_t> file(header.size() + image.size() + trailer.size());
    auto end = std::copy(header.begin(), header.end(), file.begin());
    end = std::copy(image.begin(), image.end(), end);
    std::copy(trailer.begin(), trailer.end(), end);
    return file;
}

}  // namespace zadiriz::testing

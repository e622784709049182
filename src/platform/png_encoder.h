// SPDX-License-Identifier: GPL-2.0-or-later
// Indexed PNG files made in memory without libpng, for builds that have no
// libpng (the web page). The image data is compressed with deflate's fixed
// codes: a screen of 64 KB comes out at a few hundred bytes, near what
// libpng makes of it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/frame.h"

namespace zadiriz {

// The frame as an 8-bit indexed PNG with its palette and the pixel shape in
// the pHYs chunk, as write_indexed_png writes it.
std::vector<std::uint8_t> encode_indexed_png(const IndexedFrame& frame);

}  // namespace zadiriz

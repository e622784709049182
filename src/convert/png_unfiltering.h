// SPDX-License-Identifier: GPL-2.0-or-later
// Undoes the filters PNG puts on each row of 8-bit pixels before it is
// compressed: a row at a time, as rows arrive, or a whole image held in
// memory at once, on several processors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace zadiriz {

// Undoes the filter of one row of `n` bytes of 8-bit pixels of `bpp`
// bytes, given the row above as it was unfiltered (`up`, zeros above the
// first row); `in` may be `out`, each byte being read before it is
// written. False for a filter type that PNG does not have.
bool unfilter_row(std::uint8_t type, const std::uint8_t* in, std::uint8_t* out,
                  const std::uint8_t* up, std::size_t n, std::size_t bpp);

// Undoes in place the filters of the `height` rows at `image`, each
// `row_bytes` long: its filter type, then its pixels of `bpp` bytes. Calls
// `row_ready(y)` on the calling thread for each row, top to bottom, as
// soon as that row's pixels are final. False, before any row is touched or
// reported, when a row's filter type is not one of PNG's.
//
// Every byte of a row depends on the byte above it and the pixel before
// it, so rows cannot be split between processors; but a row can begin as
// soon as the start of the one above is done. Up to `workers` threads each
// take the next row and follow a little behind the one above, part by
// part, like a wave. With fewer than two workers, or no thread to be had,
// the calling thread does it alone. If `row_ready` throws, the workers are
// stopped and the exception passed on.
bool unfilter_image(std::uint8_t* image, std::size_t row_bytes, int height, std::size_t bpp,
                    unsigned workers, const std::function<void(int)>& row_ready);

}  // namespace zadiriz

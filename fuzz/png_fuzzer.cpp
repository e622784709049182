// SPDX-License-Identifier: GPL-2.0-or-later
// A PNG converted into a picture as --convert does, each way of dithering
// and with the colours found, then the picture back to PNG and that read
// again: it must give the same drawing.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "convert/conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zadiriz;
    const std::span<const std::uint8_t> png(data, size);
    const PngConversion found = png_to_picture(png, std::nullopt, std::nullopt, Dither::diffusion);
    for (const Dither dither : {Dither::none, Dither::ordered}) {
        const PngConversion given =
            png_to_picture(png, found.colours.palette, found.colours.background, dither);
        if (given.error != found.error) std::abort();
    }
    if (!found.error.empty()) return 0;
    if (found.colours.palette < 0 || found.colours.palette > 1 || found.colours.background < 0 ||
        found.colours.background > 15)
        std::abort();
    const PngConversion again =
        png_to_picture(picture_to_png(found.video, found.colours, 0), found.colours.palette,
                       found.colours.background, Dither::none);
    if (!again.error.empty() || again.video != found.video) std::abort();
    return 0;
}

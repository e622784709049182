// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/sharp_scale.h"

#include <algorithm>
#include <cmath>

namespace zadiriz {

namespace {

// Scales a frame in two passes, across and then down, by tables that name the two source pixels
// behind each output pixel. taps makes the table for one direction; scale keeps both from call to
// call and makes one anew only when its sizes change. The first pass turns palette indexes into
// RGB rows in rows_, and the second mixes those rows into the output, both by way of blend.
// picture_rect is separate and works out where a 4:3 picture goes.
std::uint32_t blend(std::uint32_t first, std::uint32_t second, int weight) {
    if (weight == 0 || first == second) return first;
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((first >> shift) & 255);
        const int b = static_cast<int>((second >> shift) & 255);
        // The weights add up to 256 and the 128 rounds to the nearest: 0 and 255 at weight 64 give
        // (16320 + 128) >> 8 = 64. The result stays within 255, so no channel spills into the
        // next.
        result |= static_cast<std::uint32_t>((a * (256 - weight) + b * weight + 128) >> 8) << shift;
    }
    return result;
}

}  // namespace

PictureRect picture_rect(int output_width, int output_height) {
    PictureRect rect{0, 0, std::max(1, output_width), std::max(1, output_height)};
    // Compares the shapes without dividing. An output of 1920 by 1080 has 5760 > 4320, so the
    // height decides: the width becomes 1440 and x 240.
    if (static_cast<long>(rect.width) * 3 > static_cast<long>(rect.height) * 4)
        rect.width = std::max(1, rect.height * 4 / 3);
    else
        rect.height = std::max(1, rect.width * 3 / 4);
    rect.x = (output_width - rect.width) / 2;
    rect.y = (output_height - rect.height) / 2;
    return rect;
}

std::vector<SharpScaler::Tap> SharpScaler::taps(int source_size, int output_size) {
    // The frame enlarged by the whole factor, then sampled linearly at the
    // centre of each output pixel: only samples that fall within half an
    // enlarged pixel of an edge mix two source pixels.
    const int factor = std::max(1, output_size / source_size);
    // 320 pixels shown on 1000 have factor 3 and enlarged size 960. An output smaller than the
    // source keeps factor 1. source_size must not be 0.
    const int enlarged = source_size * factor;
    std::vector<Tap> taps(static_cast<std::size_t>(output_size));
    for (int i = 0; i < output_size; ++i) {
        // The halves line up pixel centres. With 960 on 1000, i = 3 falls at 2.86, between samples
        // 2 and 3, which are source pixels 0 and 1; the weight is 0.86 * 256, rounded to 220.
        const double at = (i + 0.5) * enlarged / output_size - 0.5;
        const double below = std::floor(at);
        const int j = static_cast<int>(below);
        // At the ends a position can lie outside the samples: i = 0 in the same example gives
        // -0.02, so j is -1.
        const int j0 = std::clamp(j, 0, enlarged - 1);
        const int j1 = std::clamp(j + 1, 0, enlarged - 1);
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = j0 / factor;
        tap.second = j1 / factor;
        tap.weight =
            tap.first == tap.second ? 0 : static_cast<int>(std::lround((at - below) * 256.0));
        // A fraction just under 1 rounds to 256, which is all `second`. Stored as weight 0, it
        // lets scale copy instead of blend.
        if (tap.weight == 256) {
            tap.first = tap.second;
            tap.weight = 0;
        }
    }
    return taps;
}

void SharpScaler::scale(const IndexedFrame& frame, int width, int height, std::uint32_t* out,
                        std::size_t pitch_pixels) {
    // The remembered sizes start at -1, so the first call builds both tables.
    if (across_source_ != frame.width || across_output_ != width) {
        across_ = taps(frame.width, width);
        across_source_ = frame.width;
        across_output_ = width;
    }
    if (down_source_ != frame.height || down_output_ != height) {
        down_ = taps(frame.height, height);
        down_source_ = frame.height;
        down_output_ = height;
    }
    const auto row_width = static_cast<std::size_t>(width);
    // As many rows as the source has: the height changes only in the second pass.
    rows_.resize(row_width * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* in = frame.pixels.data() + static_cast<std::size_t>(y) * frame.width;
        std::uint32_t* row = rows_.data() + static_cast<std::size_t>(y) * row_width;
        for (std::size_t x = 0; x < row_width; ++x) {
            const Tap& tap = across_[x];
            row[x] = blend(frame.palette[in[tap.first]], frame.palette[in[tap.second]], tap.weight);
        }
    }
    for (int y = 0; y < height; ++y) {
        const Tap& tap = down_[static_cast<std::size_t>(y)];
        const std::uint32_t* first = rows_.data() + static_cast<std::size_t>(tap.first) * row_width;
        const std::uint32_t* second =
            rows_.data() + static_cast<std::size_t>(tap.second) * row_width;
        // The pitch may be larger than the width; the pixels beyond the width are left alone.
        std::uint32_t* line = out + static_cast<std::size_t>(y) * pitch_pixels;
        if (tap.weight == 0)
            std::copy_n(first, row_width, line);
        else
            for (std::size_t x = 0; x < row_width; ++x)
                line[x] = blend(first[x], second[x], tap.weight);
    }
}

}  // namespace zadiriz

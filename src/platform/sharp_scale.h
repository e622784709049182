// SPDX-License-Identifier: GPL-2.0-or-later
// Scales the shown frame to the size of the window the way a monitor would
// show it: every pixel of the frame the same size on the screen, sharp. Each
// direction is first enlarged by the largest whole factor that fits, then
// only the last fraction is smoothed ("sharp bilinear"), so a pixel's edge
// blends over at most one screen pixel and lines of one pixel stay even.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame.h"

namespace zadiriz {

// Where the 4:3 picture stands in an output of width by height: as large as
// fits, centred, the rest left to the bars.
struct PictureRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PictureRect picture_rect(int output_width, int output_height);

class SharpScaler {
  public:
    // Writes `frame` scaled to width by height as 0xRRGGBB values, row y at
    // out + y * pitch_pixels. Width and height at least 1.
    void scale(const IndexedFrame& frame, int width, int height, std::uint32_t* out,
               std::size_t pitch_pixels);

    // For one direction: output pixel i shows source pixel `first`, blended
    // with `second` by weight / 256.
    struct Tap {
        int first = 0;
        int second = 0;
        int weight = 0;
    };
    static std::vector<Tap> taps(int source_size, int output_size);

  private:
    std::vector<Tap> across_;
    std::vector<Tap> down_;
    int across_source_ = -1, across_output_ = -1, down_source_ = -1, down_output_ = -1;
    // Each source row scaled across, in RGB.
    std::vector<std::uint32_t> rows_;
};

}  // namespace zadiriz

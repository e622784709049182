// SPDX-License-Identifier: GPL-2.0-or-later
// Scales the shown frame to the size of the window the way a monitor would
// show it: every pixel of the frame the same size on the screen, sharp. Each
// direction is first enlarged by the largest whole factor that fits, then
// only the last fraction is smoothed ("sharp bilinear"), so a pixel's edge
// blends over at most one screen pixel and lines of one pixel stay even.
// Where the whole factor would be 1 (between one and two screen pixels a
// pixel: the 640 pixels of the text screen in a window under 1280 wide),
// the pixels are drawn whole instead, one or two screen pixels each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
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

// The window's first size in pixels, 4:3, on a screen of `screen` (width,
// height) of which `room` is free for the window. With `scale` above 0,
// that multiple of 320 by 240, or the largest size that fits when it does
// not. Otherwise a size whose width is a whole multiple of 640 (the text
// screen's width: its pixels all stay whole) where one fits between 70%
// and 90% of the largest 4:3 size on the screen, else the largest 4:3 size
// within 80% of the room.
std::pair<int, int> first_window_size(int scale, std::pair<int, int> screen,
                                      std::pair<int, int> room);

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

// SPDX-License-Identifier: GPL-2.0-or-later
// Fits an image into the drawing area, the 320 by 192 pixels above the
// status band, as the monitor shows it (pixels 5 wide and 6 tall), centred,
// the rest left empty. An image of the screen's own 320 by 200 is taken
// pixel for pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "convert/png_reader.h"

namespace zadiriz {

// One screen pixel of the fitted image: the colour in linear light,
// premultiplied by its coverage (0..1), and the coverage itself (0..1). The margins around the
// image, and transparent parts of it, have coverage 0: they take the
// background colour.
struct CoveredColour {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 0;
};

// 320 by 200, rows top to bottom.
using ScreenImage = std::vector<CoveredColour>;

// Where the image lands on the screen.
struct ScreenPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The largest centred rectangle of the drawing area with the image's shape.
ScreenPlacement place_on_screen(const PngHeader& header);

// Collects the rows of a PNG into a ScreenImage, each row read once as it
// comes. Shrinking, each screen pixel is the mean in light of the image
// pixels whose centres fall in it, so an image drawn from screen pixels
// comes back exactly; enlarging, it takes the image pixel under its centre.
class ScreenFitter final : public PngRowSink {
  public:
    // A run of screen columns or rows, first to one before end.
    struct Span {
        int first = 0;
        int end = 0;
    };

    void begin(const PngHeader& header) override;
    void row(int y, const std::uint8_t* pixels) override;
    ScreenImage finish() const;
    ScreenPlacement placement() const { return placement_; }

  private:
    struct Sums {
        std::uint64_t red = 0, green = 0, blue = 0, alpha = 0;
        std::uint32_t count = 0;
    };
    template <int channels>
    void add_row(Sums* line, const std::uint8_t* pixels);

    ScreenPlacement placement_;
    int channels_ = 4;
    // Whether each image column feeds exactly one screen column.
    bool one_column_each_ = false;
    // Then, the image's columns from the left in runs that feed one
    // screen column each.
    struct ColumnRun {
        int column = 0;
        std::ptrdiff_t length = 0;
    };
    std::vector<ColumnRun> column_runs_;
    // For each image column and row, the screen columns and rows it feeds.
    std::vector<Span> columns_;
    std::vector<Span> rows_;
    std::vector<Sums> sums_;
    // Each 8-bit sRGB value in linear light, 0..65535.
    std::array<std::uint16_t, 256> linear_{};
    // For the first two bytes of a 3-byte pixel as one 16-bit word: the
    // first's light in the low 32 bits, the second's in the high.
    std::vector<std::uint64_t> linear_pairs_;
};

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// Scaling the shown frame to the window: every source pixel the same size
// on the screen, sharp where a whole factor fits, smoothed only at edges.
#include "platform/sharp_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace zadiriz {
namespace {

// Checks how a frame is enlarged, first as plain numbers and then as pixels. For each output pixel
// along one axis, taps() names one or two neighbouring source pixels and the second one's weight
// in 256ths; the tests add these up per source pixel to see that sizes stay even. From twice the
// size up, edges may be blended; below it, whole pixels are repeated instead. scale() is then run
// on tiny frames with results worked out by hand, and two helpers are checked on tables of window
// sizes.
TEST(SharpScale, EverySourcePixelGetsTheSameShareAndStaysSharp) {
    // Sizes the window meets: graphics rows and columns, text columns, at
    // the default sizes, full screen and small windows.
    const std::pair<int, int> cases[] = {{200, 720},  {200, 768},  {200, 480},
                                         {200, 1080}, {320, 1024}, {320, 1440},
                                         {640, 1440}, {640, 1536}, {200, 960}};
    for (const auto& [source, output] : cases) {
        SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(output));
        const auto taps = SharpScaler::taps(source, output);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(output));
        std::vector<double> share(static_cast<std::size_t>(source));
        std::vector<int> pure(static_cast<std::size_t>(source));
        int last = 0;
        // Each output pixel hands out exactly one unit: a weight of 64 gives 0.75 to the first
        // pixel and 0.25 to the second. A source pixel's sum is therefore its width on the screen.
        for (const SharpScaler::Tap& tap : taps) {
            ASSERT_GE(tap.first, last) << "the taps go backwards";
            ASSERT_TRUE(tap.second == tap.first || tap.second == tap.first + 1)
                << "a blend of pixels that are not neighbours";
            // 256 would mean the second pixel alone; that has to be given as the first with weight
            // 0, or the count of unblended pixels below would miss it.
            ASSERT_TRUE(tap.weight >= 0 && tap.weight < 256);
            last = tap.first;
            share[static_cast<std::size_t>(tap.first)] += (256 - tap.weight) / 256.0;
            share[static_cast<std::size_t>(tap.second)] += tap.weight / 256.0;
            if (tap.weight == 0) ++pure[static_cast<std::size_t>(tap.first)];
        }
        const double scale = static_cast<double>(output) / source;
        // The first and last pixels are not blended with their outer side.
        for (int k = 1; k + 1 < source; ++k) {
            ASSERT_NEAR(share[static_cast<std::size_t>(k)], scale, 0.2) << "source pixel " << k;
            // For 200 to 720 the scale is 3.6, so at least 2 output pixels must show the source
            // pixel unmixed.
            ASSERT_GE(pure[static_cast<std::size_t>(k)], static_cast<int>(scale) - 1)
                << "source pixel " << k << " is smoothed more than the last fraction";
        }
    }
}

// At these ratios a blended edge would leave some source pixels with no sharp output pixel, so
// evenness gives way to whole pixels and every weight must be 0.
TEST(SharpScale, BelowTwiceTheSizeEveryPixelIsDrawnWholeOneOrTwoPixelsWide) {
    // The text screen's 640 columns in the first windows of 1280 by 720
    // and 1280 by 1024 screens, and a drawing screen in windows under 640.
    const std::pair<int, int> cases[] = {{640, 768}, {640, 1024}, {640, 960}, {640, 1279},
                                         {320, 427}, {320, 480},  {200, 240}, {200, 399}};
    for (const auto& [source, output] : cases) {
        SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(output));
        const auto taps = SharpScaler::taps(source, output);
        std::vector<int> width(static_cast<std::size_t>(source));
        int last = 0;
        for (const SharpScaler::Tap& tap : taps) {
            ASSERT_EQ(tap.weight, 0) << "a blended pixel";
            ASSERT_TRUE(tap.first == last || tap.first == last + 1) << "a pixel left out";
            last = tap.first;
            ++width[static_cast<std::size_t>(tap.first)];
        }
        // Steps of at most one that end on the last source pixel skip nothing in between; a
        // skipped pixel 0 shows up as width 0 below.
        ASSERT_EQ(last, source - 1);
        // Spread evenly: no two wide pixels closer than the ratio allows.
        const int wide = output - source;
        for (int k = 0; k < source; ++k)
            ASSERT_TRUE(width[static_cast<std::size_t>(k)] == 1 ||
                        width[static_cast<std::size_t>(k)] == 2)
                << "source pixel " << k;
        int counted = 0;
        // Counts the double-width pixels in the first half. For 640 to 768 there are 128 of them,
        // so the first 320 columns must hold 64, give or take one.
        for (int k = 0; k < source / 2; ++k) counted += width[static_cast<std::size_t>(k)] - 1;
        ASSERT_NEAR(counted, wide / 2.0, 1.0) << "the wide pixels bunch up";
    }
}

// Scale 0 leaves the choice to the function; a scale n asks for 320n by 240n, cut down to the
// room, which can be smaller than the screen. A room of 1278 by 697 gives 928 by 696, because 232
// is the largest whole unit for 4 to 3 that fits. The tiny screen shows that 320 by 240 is kept
// even where it does not fit.
TEST(SharpScale, TheFirstWindowSize) {
    struct Case {
        const char* what;
        int scale;
        std::pair<int, int> screen, room, size;
    };
    const Case cases[] = {
        {"1080 lines: 1280 by 960, twice the text screen",
         0,
         {1920, 1080},
         {1920, 1080},
         {1280, 960}},
        {"1080 lines under a panel", 0, {1920, 1080}, {1920, 1053}, {1280, 960}},
        {"1200 lines", 0, {1920, 1200}, {1920, 1200}, {1280, 960}},
        {"2160 lines", 0, {3840, 2160}, {3840, 2160}, {2560, 1920}},
        {"1024 lines: 1280 would fill it, 80%", 0, {1280, 1024}, {1280, 1024}, {1024, 768}},
        {"720 lines: 640 is too small, 80%", 0, {1280, 720}, {1280, 720}, {768, 576}},
        {"1440 lines: 80%", 0, {2560, 1440}, {2560, 1440}, {1536, 1152}},
        {"a tiny screen", 0, {320, 200}, {320, 200}, {320, 240}},
        {"--scale 2", 2, {1280, 720}, {1280, 720}, {640, 480}},
        {"--scale 3 just fits", 3, {1280, 720}, {1280, 720}, {960, 720}},
        {"--scale 3 with a frame: the largest that fits", 3, {1280, 720}, {1278, 697}, {928, 696}},
        {"--scale 9", 9, {1280, 720}, {1280, 720}, {960, 720}},
        {"--scale 9 on 1024 lines", 9, {1280, 1024}, {1280, 1024}, {1280, 960}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(first_window_size(c.scale, c.screen, c.room), c.size) << c.what;
}

// With factor 3, outputs 0 to 2 read source pixel 0 and outputs 3 to 5 read pixel 1. Factor 1 is a
// plain copy.
TEST(SharpScale, WholeFactorsAreNearestNeighbour) {
    for (const auto& [source, factor] : {std::pair{200, 3}, {320, 4}, {640, 2}, {200, 1}}) {
        const auto taps = SharpScaler::taps(source, source * factor);
        for (std::size_t i = 0; i < taps.size(); ++i) {
            ASSERT_EQ(taps[i].weight, 0) << "output " << i;
            ASSERT_EQ(taps[i].first, static_cast<int>(i) / factor) << "output " << i;
        }
    }
}

// Six digits hold a colour without its top byte; if that byte were set, the text would come out
// longer and match no expected row.
std::string hex(std::uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", colour);
    return text;
}

TEST(SharpScale, ScalesThroughThePaletteAcrossAndDown) {
    IndexedFrame frame;
    frame.width = 3;
    frame.height = 2;
    frame.pixels = {0, 1, 2, 3, 0, 1};
    frame.palette = {0x000000, 0xFFFFFF, 0xAA0000, 0x0000AA};
    // Twice as large: each pixel a 2 by 2 square; one spare pixel a row.
    std::vector<std::uint32_t> out(7 * 4, 0x123456);
    SharpScaler scaler;
    // The last argument is the row pitch in pixels, one more than the width drawn, so the filler
    // in the seventh column must survive.
    scaler.scale(frame, 6, 4, out.data(), 7);
    const char* expected[4] = {"000000 000000 FFFFFF FFFFFF AA0000 AA0000 123456",
                               "000000 000000 FFFFFF FFFFFF AA0000 AA0000 123456",
                               "0000AA 0000AA 000000 000000 FFFFFF FFFFFF 123456",
                               "0000AA 0000AA 000000 000000 FFFFFF FFFFFF 123456"};
    for (int y = 0; y < 4; ++y) {
        std::string row;
        for (int x = 0; x < 7; ++x) {
            if (x) row += ' ';
            row += hex(out[y * 7 + x]);
        }
        EXPECT_EQ(row, expected[y]) << "row " << y;
    }
    // Two and a half times across: the middle pixel is the blend. One and
    // a half times: whole pixels, the second one two wide.
    frame.width = 2;
    frame.height = 1;
    frame.pixels = {0, 1};
    // Rows are packed here, with the pitch equal to the width, and the same scaler must follow the
    // new frame size and each new width.
    const auto row = [&](int width) {
        scaler.scale(frame, width, 1, out.data(), static_cast<std::size_t>(width));
        std::string text;
        for (int x = 0; x < width; ++x) text += (x ? " " : "") + hex(out[x]);
        return text;
    };
    // The third output pixel lies half on black and half on white: 127.5 of 255, rounded up to
    // 128, which is 80 in hex.
    EXPECT_EQ(row(5), "000000 000000 808080 FFFFFF FFFFFF");
    EXPECT_EQ(row(3), "000000 FFFFFF FFFFFF");
}

// The side with room to spare is cut down and the rest split evenly. In 1000 by 500 the width is
// 500 * 4 / 3, rounded down to 666, and the left margin is (1000 - 666) / 2 = 167.
TEST(SharpScale, ThePictureStandsCentredAtFourToThree) {
    struct Case {
        int width, height;
        PictureRect rect;
    };
    const Case cases[] = {{960, 720, {0, 0, 960, 720}},
                          {1000, 500, {167, 0, 666, 500}},
                          {640, 1000, {0, 260, 640, 480}},
                          {1920, 1080, {240, 0, 1440, 1080}}};
    for (const Case& c : cases) {
        const PictureRect rect = picture_rect(c.width, c.height);
        EXPECT_EQ(std::vector<int>({rect.x, rect.y, rect.width, rect.height}),
                  std::vector<int>({c.rect.x, c.rect.y, c.rect.width, c.rect.height}))
            << c.width << "x" << c.height;
    }
}

}  // namespace
}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// Scaling the shown frame to the window: every source pixel the same size
// on the screen, sharp where a whole factor fits, smoothed only at edges.
#include "platform/sharp_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace zadiriz {
namespace {

TEST(SharpScale, EverySourcePixelGetsTheSameShareAndStaysSharp) {
    // Sizes the window meets: graphics rows and columns, text columns, at
    // the default sizes, full screen and small windows.
    const std::pair<int, int> cases[] = {{200, 720},  {200, 768},  {200, 480}, {200, 1080},
                                         {320, 1024}, {320, 1440}, {640, 960}, {640, 1440},
                                         {200, 960},  {320, 427},  {200, 240}};
    for (const auto& [source, output] : cases) {
        SCOPED_TRACE(std::to_string(source) + " to " + std::to_string(output));
        const auto taps = SharpScaler::taps(source, output);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(output));
        std::vector<double> share(static_cast<std::size_t>(source));
        std::vector<int> pure(static_cast<std::size_t>(source));
        int last = 0;
        for (const SharpScaler::Tap& tap : taps) {
            ASSERT_GE(tap.first, last) << "the taps go backwards";
            ASSERT_TRUE(tap.second == tap.first || tap.second == tap.first + 1)
                << "a blend of pixels that are not neighbours";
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
            ASSERT_GE(pure[static_cast<std::size_t>(k)], static_cast<int>(scale) - 1)
                << "source pixel " << k << " is smoothed more than the last fraction";
        }
    }
}

TEST(SharpScale, WholeFactorsAreNearestNeighbour) {
    for (const auto& [source, factor] : {std::pair{200, 3}, {320, 4}, {640, 2}, {200, 1}}) {
        const auto taps = SharpScaler::taps(source, source * factor);
        for (std::size_t i = 0; i < taps.size(); ++i) {
            ASSERT_EQ(taps[i].weight, 0) << "output " << i;
            ASSERT_EQ(taps[i].first, static_cast<int>(i) / factor) << "output " << i;
        }
    }
}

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
    // One and a half times across: the middle pixel is the blend.
    frame.width = 2;
    frame.height = 1;
    frame.pixels = {0, 1};
    scaler.scale(frame, 3, 1, out.data(), 3);
    EXPECT_EQ(hex(out[0]) + " " + hex(out[1]) + " " + hex(out[2]), "000000 808080 FFFFFF");
}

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

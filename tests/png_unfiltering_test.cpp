// SPDX-License-Identifier: GPL-2.0-or-later
// Undoing PNG's row filters, a row at a time and a whole image in a wave of
// threads, against a plain reading of the filters' definitions.
#include "convert/png_unfiltering.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace zadiriz {
namespace {

// Each byte from its filter type, the byte to the left (a), above (b) and
// above to the left (c), as PNG defines them: zero beyond the image.
std::vector<std::uint8_t> reference_unfiltered(const std::vector<std::uint8_t>& image,
                                               std::size_t row_bytes, int height, std::size_t bpp) {
    std::vector<std::uint8_t> out(image.size());
    const std::size_t n = row_bytes - 1;
    const auto at = [&](int y, std::size_t i) -> std::size_t {
        return static_cast<std::size_t>(y) * row_bytes + 1 + i;
    };
    for (int y = 0; y < height; ++y) {
        const std::uint8_t type = image[static_cast<std::size_t>(y) * row_bytes];
        out[static_cast<std::size_t>(y) * row_bytes] = type;
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= bpp ? out[at(y, i - bpp)] : 0;
            const int b = y > 0 ? out[at(y - 1, i)] : 0;
            const int c = y > 0 && i >= bpp ? out[at(y - 1, i - bpp)] : 0;
            int predicted = 0;
            switch (type) {
                case 1: predicted = a; break;
                case 2: predicted = b; break;
                case 3: predicted = (a + b) / 2; break;
                case 4: {
                    const int p = a + b - c;
                    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: break;
            }
            out[at(y, i)] = static_cast<std::uint8_t>(image[at(y, i)] + predicted);
        }
    }
    return out;
}

// Rows of every filter type in turn, then at random, of bytes at random or
// at the extremes (where the rounding of the mean and the ties of the Paeth
// predictor show).
std::vector<std::uint8_t> filtered_image(std::size_t row_bytes, int height, std::uint32_t seed) {
    std::vector<std::uint8_t> image(row_bytes * static_cast<std::size_t>(height));
    const auto next = [&seed] {
        seed = seed * 1103515245 + 12345;
        return seed >> 16;
    };
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.data() + static_cast<std::size_t>(y) * row_bytes;
        row[0] = static_cast<std::uint8_t>(y < 5 ? y : next() % 5);
        const bool extremes = y % 3 == 1;
        for (std::size_t i = 1; i < row_bytes; ++i)
            row[i] = static_cast<std::uint8_t>(extremes ? (next() & 1 ? 255 : next() % 3) : next());
    }
    return image;
}

std::string first_difference(const std::vector<std::uint8_t>& expected,
                             const std::vector<std::uint8_t>& actual, std::size_t row_bytes) {
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i])
            return "row " + std::to_string(i / row_bytes) + ", byte " +
                   std::to_string(i % row_bytes) + " (filter " +
                   std::to_string(expected[i / row_bytes * row_bytes]) + "): expected " +
                   std::to_string(expected[i]) + ", got " + std::to_string(actual[i]);
    return "";
}

TEST(PngUnfiltering, EveryFilterPixelSizeAndWidthAsDefined) {
    // Widths about the parts a wave's rows are done in (512 pixels), and
    // about the narrowest rows that go to a wave (6 parts).
    for (const std::size_t bpp : {1, 2, 3, 4, 6, 8})
        for (const std::size_t width : {1, 2, 5, 511, 512, 513, 2600, 3072, 3073, 6200}) {
            const std::size_t row_bytes = width * bpp + 1;
            const int height = width > 500 ? 12 : 30;
            const std::vector<std::uint8_t> image =
                filtered_image(row_bytes, height, static_cast<std::uint32_t>(bpp * 7919 + width));
            const std::vector<std::uint8_t> expected =
                reference_unfiltered(image, row_bytes, height, bpp);
            const std::string what =
                std::to_string(bpp) + "-byte pixels, " + std::to_string(width) + " wide";

            // A row at a time into another buffer, as rows are streamed.
            std::vector<std::uint8_t> rows = image;
            std::vector<std::uint8_t> pixels(row_bytes - 1);
            const std::vector<std::uint8_t> none(row_bytes - 1, 0);
            for (int y = 0; y < height; ++y) {
                std::uint8_t* row = rows.data() + static_cast<std::size_t>(y) * row_bytes;
                ASSERT_TRUE(unfilter_row(row[0], row + 1, pixels.data(),
                                         y == 0 ? none.data() : row + 1 - row_bytes, row_bytes - 1,
                                         bpp));
                std::copy(pixels.begin(), pixels.end(), row + 1);
            }
            EXPECT_EQ(first_difference(expected, rows, row_bytes), "") << what << ", by rows";

            for (const unsigned workers : {1u, 2u, 3u, 5u}) {
                std::vector<std::uint8_t> whole = image;
                std::vector<int> reported;
                ASSERT_TRUE(
                    unfilter_image(whole.data(), row_bytes, height, bpp, workers, [&](int y) {
                        // Final when reported.
                        const std::size_t start = static_cast<std::size_t>(y) * row_bytes;
                        EXPECT_TRUE(std::equal(whole.begin() + std::ptrdiff_t(start),
                                               whole.begin() + std::ptrdiff_t(start + row_bytes),
                                               expected.begin() + std::ptrdiff_t(start)))
                            << what << ", row " << y;
                        reported.push_back(y);
                    }));
                EXPECT_EQ(first_difference(expected, whole, row_bytes), "")
                    << what << ", " << workers << " workers";
                ASSERT_EQ(reported.size(), static_cast<std::size_t>(height));
                for (int y = 0; y < height; ++y)
                    EXPECT_EQ(reported[static_cast<std::size_t>(y)], y) << what;
            }
        }
}

TEST(PngUnfiltering, AnUnknownFilterTypeOrAFailingReceiverStopsTheWave) {
    const std::size_t bpp = 3, row_bytes = 3000 * bpp + 1;
    const int height = 40;
    for (const unsigned workers : {1u, 4u}) {
        std::vector<std::uint8_t> image = filtered_image(row_bytes, height, 99);
        image[static_cast<std::size_t>(31) * row_bytes] = 5;
        const std::vector<std::uint8_t> untouched = image;
        int reported = 0;
        EXPECT_FALSE(unfilter_image(image.data(), row_bytes, height, bpp, workers,
                                    [&](int) { ++reported; }));
        EXPECT_EQ(reported, 0);
        EXPECT_TRUE(image == untouched) << "rows were changed before the fault was found";

        // What takes the rows fails: the workers are stopped and joined,
        // and the failure comes back.
        image = filtered_image(row_bytes, height, 5);
        EXPECT_THROW(unfilter_image(image.data(), row_bytes, height, bpp, workers,
                                    [](int y) {
                                        if (y == 3) throw std::runtime_error("full");
                                    }),
                     std::runtime_error);
    }
}

}  // namespace
}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// Display memory layout, lines, fills and block images, checked against
// slow, obvious reference versions where that is cheap.
#include "platform/video_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace zadiriz {
namespace {

// A byte holds four pixels, the leftmost in its top two bits, and a row takes 80 bytes. Even rows
// start at 0, odd rows at 8192. Pixel (5, 3) is on the second odd row, so it is in byte 8192 + 80
// + 5 / 4, and its place 5 % 4 = 1 gives shift 6 - 2 * 1 = 4.
TEST(VideoMemory, PixelsLieInTheInterleavedLayout) {
    struct Case {
        int x, y, byte, shift;
    };
    const Case cases[] = {{0, 0, 0, 6},  {1, 0, 0, 4},         {3, 0, 0, 0},
                          {4, 0, 1, 6},  {0, 1, 8192, 6},      {319, 0, 79, 0},
                          {0, 2, 80, 6}, {319, 199, 16191, 0}, {5, 3, 8192 + 80 + 1, 4}};
    for (const Case& c : cases) {
        VideoMemory video{};
        set_pixel(video, c.x, c.y, 3);
        EXPECT_EQ(video[c.byte], 3 << c.shift) << "pixel " << c.x << "," << c.y;
        // One nonzero byte in the whole memory shows that nothing was written elsewhere as well.
        EXPECT_EQ(std::count_if(video.begin(), video.end(), [](auto b) { return b != 0; }), 1);
        EXPECT_EQ(read_pixel(video, c.x, c.y), 3);
    }
}

TEST(VideoMemory, OffScreenPointsAreIgnoredAndReadAsMinusOne) {
    VideoMemory video{};
    for (const auto& [x, y] : {std::pair{-1, 0}, {320, 0}, {0, -1}, {0, 200}}) {
        set_pixel(video, x, y, 3);
        EXPECT_EQ(read_pixel(video, x, y), -1);
    }
    // Reading -1 does not prove that nothing was written: by the plain address sum, x = 320 on row
    // 0 would be byte 80, the start of row 2.
    EXPECT_TRUE(std::all_of(video.begin(), video.end(), [](auto b) { return b == 0; }));
}

// Pixel 2 goes from 3 to 2, which needs its old bits cleared first: merely OR-ing 2 into 3 would
// leave 3.
TEST(VideoMemory, SetPixelKeepsTheOtherPixelsOfItsByte) {
    VideoMemory video{};
    video[0] = 0b10'01'11'00;
    set_pixel(video, 2, 0, 2);
    EXPECT_EQ(video[0], 0b10'01'10'00);
}

// The points of a Bresenham line, by the textbook's own loop.
std::vector<std::pair<int, int>> reference_line(int x1, int y1, int x2, int y2) {
    std::vector<std::pair<int, int>> points;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    // The signs are applied after the division, so the rounding works on values that are not
    // negative and is the same in every direction.
    const int sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    if (dx >= dy) {
        // Adding half the divisor rounds to nearest. With dx = 4 and dy = 1, i = 1 gives 6 / 8 = 0
        // and i = 3 gives 10 / 8 = 1. Here dx is 0 only when both ends are one point, and the max
        // keeps that case from dividing by zero.
        for (int i = 0; i <= dx; ++i) {
            // y at the nearest whole value, ties toward the start's side.
            const int y = y1 + sy * ((2 * i * dy + dx) / (2 * std::max(dx, 1)));
            points.emplace_back(x1 + sx * i, dx == 0 ? y1 : y);
        }
    } else {
        // This branch has dy > dx, so dy is at least 1 and the division needs no guard.
        for (int i = 0; i <= dy; ++i)
            points.emplace_back(x1 + sx * ((2 * i * dx + dy) / (2 * dy)), y1 + sy * i);
    }
    return points;
}

TEST(Lines, IncludeBothEndsAndAreConnected) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> xs(0, 319), ys(0, 199);
    for (int n = 0; n < 200; ++n) {
        const int x1 = xs(random), y1 = ys(random), x2 = xs(random), y2 = ys(random);
        VideoMemory video{};
        draw_line(video, x1, y1, x2, y2, 1);
        EXPECT_EQ(read_pixel(video, x1, y1), 1);
        EXPECT_EQ(read_pixel(video, x2, y2), 1);
        // One pixel for each step along the longer axis, both ends counted: 30 across and 9 down
        // make 31.
        const int expected = std::max(std::abs(x2 - x1), std::abs(y2 - y1)) + 1;
        int drawn = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) drawn += read_pixel(video, x, y) == 1;
        EXPECT_EQ(drawn, expected) << x1 << "," << y1 << " to " << x2 << "," << y2;
        // Each drawn pixel is within half a pixel of the true line.
        for (const auto& [x, y] : reference_line(x1, y1, x2, y2)) {
            // A reference point passes if a pixel is drawn on it or one step to either side, up or
            // down for a flat line, left or right for a steep one. That leaves room for ties
            // rounded the other way. Together with the count above, it means exactly one pixel for
            // each step of the longer axis.
            bool near = false;
            for (int d = -1; d <= 1 && !near; ++d)
                near = read_pixel(video, x + (std::abs(x2 - x1) < std::abs(y2 - y1) ? d : 0),
                                  y + (std::abs(x2 - x1) >= std::abs(y2 - y1) ? d : 0)) == 1;
            EXPECT_TRUE(near) << "no pixel near " << x << "," << y;
        }
    }
}

// Each coordinate is clamped by itself, so a point wholly outside, (500, 500), still draws at the
// corner (319, 199).
TEST(Lines, EndsOffTheScreenMoveToTheNearestEdgeFirst) {
    VideoMemory clipped{}, expected{};
    draw_line(clipped, -50, 10, 400, 10, 2);
    draw_line(expected, 0, 10, 319, 10, 2);
    EXPECT_EQ(clipped, expected);
    VideoMemory corner{};
    draw_line(corner, 500, 500, 500, 500, 3);
    EXPECT_EQ(read_pixel(corner, 319, 199), 3);
}

// The corners are given lower right first, so both functions have to put them in order themselves.
TEST(Boxes, OutlineAndFillCoverTheirCorners) {
    VideoMemory outline{}, filled{};
    draw_box(outline, 10, 20, 5, 15, 1);
    fill_box(filled, 10, 20, 5, 15, 2);
    // The loops go five pixels past the box on each side, to catch anything drawn outside it.
    for (int y = 10; y <= 25; ++y)
        for (int x = 0; x <= 15; ++x) {
            const bool inside = x >= 5 && x <= 10 && y >= 15 && y <= 20;
            const bool edge = inside && (x == 5 || x == 10 || y == 15 || y == 20);
            EXPECT_EQ(read_pixel(outline, x, y), edge ? 1 : 0) << x << "," << y;
            EXPECT_EQ(read_pixel(filled, x, y), inside ? 2 : 0) << x << "," << y;
        }
}

// Unlike a line, a box is cut off at the screen's edge: set_pixel skips points outside, so a box
// from x = -5 to -2 must change nothing rather than mark column 0.
TEST(Boxes, AFilledBoxIsThePixelsBetweenItsCornersWhereverItsEdgesFall) {
    std::mt19937 random(3);
    VideoMemory noise{};
    // Over noise, a wrong mask in a partly covered edge byte shows up; over a blank picture,
    // neighbours wrongly cleared would go unseen.
    for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
    const auto any = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int round = 0; round < 2000; ++round) {
        // Narrow boxes often, so that both edges fall in one byte.
        const int x1 = any(-5, 324), x2 = round % 3 == 0 ? x1 + any(-3, 3) : any(-5, 324);
        const int y1 = any(-5, 204), y2 = any(-5, 204), colour = any(0, 3);
        VideoMemory fast = noise, slow = noise;
        fill_box(fast, x1, y1, x2, y2, colour);
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
                set_pixel(slow, x, y, colour);
        // Whole memories are compared, so a stray write outside the box fails too, and the first
        // differing byte is reported.
        const auto differs = std::mismatch(fast.begin(), fast.end(), slow.begin());
        ASSERT_TRUE(differs.first == fast.end())
            << "byte " << differs.first - fast.begin() << " differs for the box " << x1 << "," << y1
            << " to " << x2 << "," << y2;
    }
}

// Fill by a plain breadth-first search, one pixel at a time.
void reference_fill(VideoMemory& video, int x, int y, int paint, int border) {
    // A start on the border colour fills nothing. The test for a start off the screen also
    // protects the index into seen below.
    if (read_pixel(video, x, y) == border || read_pixel(video, x, y) < 0) return;
    // Pixels are marked when queued, not when visited, so none enters the queue twice.
    std::vector<bool> seen(320 * 200);
    std::vector<std::pair<int, int>> queue{{x, y}};
    seen[y * 320 + x] = true;
    for (std::size_t i = 0; i < queue.size(); ++i) {
        // The pair is copied because emplace_back below may move the queue's storage, which would
        // leave a reference dangling.
        const auto [px, py] = queue[i];
        for (const auto& [nx, ny] :
             {std::pair{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}}) {
            // The screen test must come before the lookup in seen, since a point outside would
            // give a wrong or negative index. Only the border colour stops the search; pixels
            // already in the paint colour are passed through.
            if (read_pixel(video, nx, ny) < 0 || read_pixel(video, nx, ny) == border ||
                seen[ny * 320 + nx])
                continue;
            seen[ny * 320 + nx] = true;
            queue.emplace_back(nx, ny);
        }
    }
    for (const auto& [px, py] : queue) set_pixel(video, px, py, paint);
}

// Random lines cut the picture into odd regions. Since the colours are drawn freely, some runs may
// start on the border or have paint and border alike.
TEST(FloodFill, AgreesWithAPlainSearchOnRandomPictures) {
    std::mt19937 random(11);
    for (int n = 0; n < 20; ++n) {
        VideoMemory video{};
        std::uniform_int_distribution<int> colour(0, 3), xs(0, 319), ys(0, 199);
        for (int i = 0; i < 30; ++i)
            draw_line(video, xs(random), ys(random), xs(random), ys(random), colour(random));
        VideoMemory expected = video;
        const int x = xs(random), y = ys(random), paint = colour(random), border = colour(random);
        reference_fill(expected, x, y, paint, border);
        flood_fill(video, x, y, paint, border);
        EXPECT_EQ(video, expected) << "fill at " << x << "," << y;
    }
}

TEST(FloodFill, FillsTheWholeEmptyScreen) {
    VideoMemory video{};
    flood_fill(video, 160, 100, 1, 3);
    // 0x55 is 01 four times, four pixels of colour 1. The two ranges are the 100 even and 100 odd
    // rows of 80 bytes; the gap between them, from 8000 to 8191, holds no pixels and is not
    // checked.
    EXPECT_TRUE(std::all_of(video.begin(), video.begin() + 8000, [](auto b) { return b == 0x55; }));
    EXPECT_TRUE(
        std::all_of(video.begin() + 8192, video.begin() + 16192, [](auto b) { return b == 0x55; }));
}

// The header is two words, low byte first: the width in bits, 3 * 2 = 6, then the number of rows,
// 2. Each row starts on a new byte and is filled up with zero bits.
TEST(BlockImages, CaptureHasTheHeaderAndPackedRows) {
    VideoMemory video{};
    // Three pixels 1, 2, 3 on row 5 and 3, 0, 1 on row 6, from x = 10.
    for (const auto& [x, y, c] :
         {std::tuple{10, 5, 1}, {11, 5, 2}, {12, 5, 3}, {10, 6, 3}, {12, 6, 1}})
        set_pixel(video, x, y, c);
    std::vector<std::uint8_t> image;
    // The corners may come in either order; the number after them is the most bytes the image may
    // take.
    ASSERT_TRUE(get_block(video, 12, 6, 10, 5, 8000, image));
    EXPECT_EQ(image, (std::vector<std::uint8_t>{6, 0, 2, 0, 0b01'10'11'00, 0b11'00'01'00}));
    EXPECT_FALSE(get_block(video, 0, 0, 319, 199, 16000, image)) << "needs 4 + 200 * 80 bytes";
    EXPECT_TRUE(get_block(video, 0, 0, 319, 98, 8000, image)) << "4 + 99 * 80 bytes fit";
    EXPECT_FALSE(get_block(video, 0, 0, 319, 99, 8000, image)) << "4 + 100 * 80 do not";
    // A corner off the screen refuses the capture instead of clipping it.
    EXPECT_FALSE(get_block(video, -1, 0, 3, 3, 8000, image));
}

TEST(BlockImages, PutCombinesByItsAction) {
    const std::vector<std::uint8_t> image = {8, 0, 1, 0, 0b00'01'10'11};
    struct Case {
        BlockAction action;
        int expected[4];
    };
    // The screen holds 3, 3, 1, 0 under the image's 0, 1, 2, 3.
    const Case cases[] = {{BlockAction::exclusive_or, {3, 2, 3, 3}},
                          {BlockAction::inclusive_or, {3, 3, 3, 3}},
                          {BlockAction::logical_and, {0, 1, 0, 0}}};
    for (const Case& c : cases) {
        VideoMemory video{};
        for (const auto& [x, v] : {std::pair{100, 3}, {101, 3}, {102, 1}, {103, 0}})
            set_pixel(video, x, 7, v);
        ASSERT_TRUE(put_block(video, 100, 7, image, c.action));
        for (int i = 0; i < 4; ++i) EXPECT_EQ(read_pixel(video, 100 + i, 7), c.expected[i]);
    }
}

TEST(BlockImages, XorTwiceGivesThePictureBackAndMisfitsDrawNothing) {
    std::mt19937 random(3);
    VideoMemory video{};
    for (auto& byte : video) byte = static_cast<std::uint8_t>(random());
    std::vector<std::uint8_t> image;
    // 44 by 61 pixels, so 11 bytes a row and 4 + 61 * 11 = 675 in all.
    ASSERT_TRUE(get_block(video, 17, 30, 60, 90, 8000, image));
    const VideoMemory before = video;
    ASSERT_TRUE(put_block(video, 201, 101, image, BlockAction::exclusive_or));
    // Without this check, a put_block that drew nothing would pass the comparison after the second
    // call.
    EXPECT_NE(video, before);
    ASSERT_TRUE(put_block(video, 201, 101, image, BlockAction::exclusive_or));
    EXPECT_EQ(video, before);
    // 300 + 43 is past column 319, and 150 + 60 is past row 199, so the next call, at x = 0, tests
    // the bottom edge alone.
    EXPECT_FALSE(put_block(video, 300, 150, image, BlockAction::inclusive_or))
        << "sticks out right";
    EXPECT_FALSE(put_block(video, 0, 150, image, BlockAction::inclusive_or)) << "sticks out below";
    EXPECT_FALSE(put_block(video, -1, 0, image, BlockAction::inclusive_or));
    const std::vector<std::uint8_t> truncated(image.begin(), image.begin() + 10);
    EXPECT_FALSE(put_block(video, 0, 0, truncated, BlockAction::inclusive_or))
        << "header promises more";
    // A refused image must leave no part behind, not even the rows or bytes that would have
    // fitted.
    EXPECT_EQ(video, before);
}

}  // namespace
}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// The picture's history against the obvious slow one: a list of whole
// copies of the drawing area.
#include "interaction/undo_history.h"

#include <gtest/gtest.h>

#include <random>

namespace zadiriz {
namespace {

constexpr int drawing_rows = 192;

// "" when the drawing areas agree, else the first pixel that differs.
std::string first_drawing_difference(const VideoMemory& expected, const VideoMemory& actual) {
    for (int y = 0; y < drawing_rows; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (read_pixel(expected, x, y) != read_pixel(actual, x, y))
                return "first pixel difference at x=" + std::to_string(x) +
                       ", y=" + std::to_string(y);
    return "";
}

// A change of one of the kinds the tools make: a few pixels, a box, the
// whole screen in one colour, or noise.
void random_change(VideoMemory& picture, std::mt19937& random) {
    std::uniform_int_distribution<int> any_x(0, screen_width - 1), any_y(0, screen_height - 1),
        colour(0, 3);
    switch (random() % 4) {
        case 0:
            for (int i = 0; i < 5; ++i)
                set_pixel(picture, any_x(random), any_y(random), colour(random));
            break;
        case 1:
            fill_box(picture, any_x(random), any_y(random), any_x(random), any_y(random),
                     colour(random));
            break;
        case 2: fill_box(picture, 0, 0, screen_width - 1, screen_height - 1, colour(random)); break;
        default:
            for (auto& byte : picture) byte = static_cast<std::uint8_t>(random());
            break;
    }
}

TEST(UndoHistory, WalksBackAndForthAsWholeCopiesWould) {
    std::mt19937 random(20261222);
    // Room for every step: dropping the oldest is checked on its own below.
    UndoHistory history(64 * 1024 * 1024);
    VideoMemory picture{};
    std::vector<VideoMemory> copies{picture};  // copies[i] after i kept changes
    std::size_t position = 0;
    for (int action = 0; action < 3000; ++action) {
        const auto choice = random() % 10;
        if (choice < 5) {
            const VideoMemory before = picture;
            random_change(picture, random);
            const bool stored = history.record(before, picture);
            ASSERT_EQ(stored, !first_drawing_difference(before, picture).empty());
            if (stored) {
                copies.resize(position + 1);
                copies.push_back(picture);
                ++position;
            }
        } else if (choice < 8) {
            ASSERT_EQ(history.undo(picture), position > 0);
            if (position > 0) --position;
        } else {
            ASSERT_EQ(history.redo(picture), position + 1 < copies.size());
            if (position + 1 < copies.size()) ++position;
        }
        ASSERT_EQ(first_drawing_difference(copies[position], picture), "") << "action " << action;
        ASSERT_EQ(history.undo_steps(), position);
        ASSERT_EQ(history.redo_steps(), copies.size() - 1 - position);
    }
}

TEST(UndoHistory, TheStatusBandIsNoneOfItsBusiness) {
    UndoHistory history;
    VideoMemory before{}, after{};
    fill_box(after, 0, 192, screen_width - 1, screen_height - 1, 3);
    EXPECT_FALSE(history.record(before, after));
    set_pixel(after, 10, 191, 2);
    ASSERT_TRUE(history.record(before, after));
    VideoMemory picture = after;
    ASSERT_TRUE(history.undo(picture));
    // The band stays as it stood; the drawing area goes back.
    EXPECT_EQ(read_pixel(picture, 10, 191), 0);
    EXPECT_EQ(read_pixel(picture, 5, 195), 3);
}

TEST(UndoHistory, EndsLeaveThePictureAlone) {
    UndoHistory history;
    VideoMemory picture{};
    set_pixel(picture, 1, 1, 3);
    const VideoMemory untouched = picture;
    EXPECT_FALSE(history.undo(picture));
    EXPECT_FALSE(history.redo(picture));
    EXPECT_EQ(picture, untouched);
}

TEST(UndoHistory, KeepsTwoHundredOfTheLargestStepsAndDropsTheOldestBeyondItsMemory) {
    UndoHistory history;
    std::mt19937 random(7);
    VideoMemory picture{};
    std::vector<VideoMemory> copies{picture};
    for (int i = 0; i < 400; ++i) {
        const VideoMemory before = picture;
        for (auto& byte : picture) byte = static_cast<std::uint8_t>(random());
        ASSERT_TRUE(history.record(before, picture));
        copies.push_back(picture);
        ASSERT_LE(history.memory_bytes(), UndoHistory::default_memory_limit);
    }
    ASSERT_GE(history.undo_steps(), UndoHistory::guaranteed_steps);
    const std::size_t steps = history.undo_steps();
    for (std::size_t i = 0; i < steps; ++i) ASSERT_TRUE(history.undo(picture));
    EXPECT_FALSE(history.undo(picture));
    EXPECT_EQ(first_drawing_difference(copies[copies.size() - 1 - steps], picture), "");
}

TEST(UndoHistory, APaintOfTheWholeAreaCostsLittle) {
    UndoHistory history;
    VideoMemory picture{};
    for (int i = 0; i < 200; ++i) {
        const VideoMemory before = picture;
        fill_box(picture, 0, 0, screen_width - 1, 191, i % 4);
        history.record(before, picture);
    }
    // One repeated byte for each 255 of the area.
    EXPECT_LT(history.memory_bytes(), 200u * 200u);
}

}  // namespace
}  // namespace zadiriz

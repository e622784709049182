// SPDX-License-Identifier: GPL-2.0-or-later
// The file formats on their own, without a program: what the converter and
// the web build rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "formats/colour_tag.h"
#include "formats/pattern_format.h"
#include "formats/picture_format.h"
#include "picture_fixtures.h"
#include "platform/failure_codes.h"

namespace zadiriz::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace failure_codes;

// A picture file of `image_bytes` bytes of image and nothing behind them.
Bytes with_image(int length_word, std::size_t image_bytes) {
    // The bytes run 0, 7, 14 and so on, modulo 256. The short-file check further down relies on
    // the first two being 0 and 7.
    Bytes image(image_bytes);
    for (std::size_t i = 0; i < image_bytes; ++i) image[i] = static_cast<std::uint8_t>(i * 7);
    return picture_file(length_word, image, {});
}

// A failed decode still hands over the bytes it found: a length word of 100 with 60 bytes behind
// it gives input_past_end and an image of 60. A length word of 0xFFFF is no failure, as the image
// is cut to 16384 bytes.
TEST(PictureFormat, DecodesTheImageTheLengthWordPromises) {
    struct Case {
        const char* what;
        Bytes file;
        int failure;
        std::size_t image_bytes;
    };
    const Case cases[] = {
        {"an empty file", {}, input_past_end, 0},
        {"no marker", {0x00, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40}, bad_file_mode, 0},
        {"a header cut short", {0xFD, 0x00, 0xB8}, input_past_end, 0},
        {"length 0", with_image(0, 100), 0, 0},
        {"a short image", with_image(100, 60), input_past_end, 60},
        {"trailing bytes unread", with_image(100, 300), 0, 100},
        {"a length past the memory", with_image(0xFFFF, 20000), 0, 16384},
    };
    for (const Case& c : cases) {
        const PictureImage decoded = decode_picture(c.file);
        EXPECT_EQ(decoded.failure, c.failure) << c.what;
        EXPECT_EQ(decoded.image.size(), c.image_bytes) << c.what;
        if (c.image_bytes > 0) {
            // The image must be a view into the file's own bytes, starting behind the seven header
            // bytes, and not a copy. A caller therefore has to keep the file alive as long as it
            // uses the image.
            EXPECT_EQ(decoded.image.data(), c.file.data() + 7) << c.what;
        }
    }
}

TEST(PictureFormat, EncodingAndDecodingKeepEveryByte) {
    VideoMemory video{};
    // Since 13 is odd, 256 neighbouring bytes all differ, so an image shifted by a few bytes
    // cannot pass as equal.
    for (std::size_t i = 0; i < video.size(); ++i) video[i] = static_cast<std::uint8_t>(i * 13 + 1);
    const Bytes file = picture_file_bytes(video);
    ASSERT_EQ(file.size(), static_cast<std::size_t>(picture_file_size));
    // With no image and no tail the fixture is the bare header, here for a length of 0x4000, or
    // 16384 bytes.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), picture_file(0x4000, {}, {}));
    EXPECT_EQ(file.back(), 0x1A);
    VideoMemory decoded{};
    decoded.fill(0x55);
    EXPECT_EQ(decode_picture(file, decoded), 0);
    EXPECT_EQ(decoded, video);

    // A short file changes only the bytes it holds.
    decoded.fill(0x55);
    // The header promises 0x4000 bytes but two follow, 0 and 7. The third byte must keep the 0x55
    // filled in beforehand, which shows that the rest is neither cleared nor overwritten.
    EXPECT_EQ(decode_picture(with_image(0x4000, 2), decoded), input_past_end);
    EXPECT_EQ(decoded[0], 0);
    EXPECT_EQ(decoded[1], 7);
    EXPECT_EQ(decoded[2], 0x55);
}

TEST(PatternFormat, RecordsArePaddedAndSavesKeepALongerOldFile) {
    const Bytes short_file = {1, 2, 3};
    const Bytes records = pattern_records(short_file);
    ASSERT_EQ(records.size(), pattern_buffer_bytes);
    EXPECT_EQ(records[2], 3);
    EXPECT_EQ(records[3], 0);
    // A file longer than the buffer is cut to its size, where the three-byte file above was filled
    // up with zeros.
    EXPECT_EQ(pattern_records(Bytes(9000, 9)), Bytes(pattern_buffer_bytes, 9));

    const Bytes buffer(pattern_buffer_bytes, 4);
    EXPECT_EQ(pattern_file_bytes(buffer, {}), buffer);
    Bytes old_file(8005, 7);
    // The buffer covers the first 8000 bytes, so byte 7999 is the new 4 and byte 8000 the old 7.
    // The last five bytes of the old file survive the save.
    const Bytes saved = pattern_file_bytes(buffer, old_file);
    ASSERT_EQ(saved.size(), 8005u);
    EXPECT_EQ(saved[7999], 4);
    EXPECT_EQ(saved[8000], 7);
}

TEST(ColourTag, EveryPairComesBackAndChangesOnlyTheTag) {
    for (int palette = 0; palette < 2; ++palette) {
        for (int background = 0; background < 16; ++background) {
            VideoMemory video{};
            video.fill(0x5A);
            const VideoMemory before = video;
            write_colour_tag(video, {palette, background});
            EXPECT_EQ(read_colour_tag(video), (ColourTag{palette, background}))
                << palette << "/" << background;
            // The screen was filled with 0x5A, so a write outside the tag shows up unless it
            // happens to store that same value.
            for (std::size_t i = 0; i < video.size(); ++i) {
                const bool in_tag =
                    i >= colour_tag_offset && i < colour_tag_offset + colour_tag_size;
                if (!in_tag) {
                    ASSERT_EQ(video[i], before[i]) << "byte " << i;
                }
            }
        }
    }
}

TEST(ColourTag, AnythingButAWholeTagIsNoTag) {
    VideoMemory tagged{};
    write_colour_tag(tagged, {1, 7});
    constexpr std::size_t at = colour_tag_offset;
    struct Case {
        const char* what;
        void (*change)(VideoMemory&);
    };
    // Each change works on its own copy of a valid tag for palette 1 and background 7, so the
    // cases do not build on one another. The swap yields palette 7, which is outside the two
    // palettes.
    const Case cases[] = {
        {"a cleared screen", [](VideoMemory& v) { v.fill(0); }},
        {"all bits set", [](VideoMemory& v) { v.fill(0xFF); }},
        {"the signature in lower case", [](VideoMemory& v) { v[at] = 'z'; }},
        {"a later version", [](VideoMemory& v) { v[at + 7] = 2; }},
        {"palette and background swapped", [](VideoMemory& v) { std::swap(v[at + 8], v[at + 9]); }},
        {"the tag one byte later",
         [](VideoMemory& v) {
             // Source and target overlap by all but one byte, so the copy has to run from the end.
             // Copying forwards would spread the first byte over the whole tag.
             std::copy_backward(v.begin() + at, v.begin() + at + colour_tag_size,
                                v.begin() + at + colour_tag_size + 1);
             v[at] = 0;
         }},
    };
    for (const Case& c : cases) {
        VideoMemory video = tagged;
        c.change(video);
        EXPECT_EQ(read_colour_tag(video), std::nullopt) << c.what;
    }
    // Any one byte of the tag changed, to any other value, is caught.
    for (std::size_t i = at; i < at + colour_tag_size; ++i) {
        for (int value = 0; value < 256; ++value) {
            VideoMemory video = tagged;
            // Writing the value already there would leave the tag valid, and the check below would
            // fail.
            if (video[i] == value) continue;
            video[i] = static_cast<std::uint8_t>(value);
            ASSERT_EQ(read_colour_tag(video), std::nullopt) << "byte " << i << " = " << value;
        }
    }
    // Colours out of range are no tag whatever the check says.
    for (const auto& [palette, background] :
         {std::pair{2, 0}, std::pair{0, 16}, std::pair{255, 255}}) {
        // Trying all 256 check bytes includes whichever one would fit these colours, so the
        // refusal must come from the range and not from the check.
        for (int check = 0; check < 256; ++check) {
            VideoMemory video = tagged;
            video[at + 8] = static_cast<std::uint8_t>(palette);
            video[at + 9] = static_cast<std::uint8_t>(background);
            video[at + 10] = static_cast<std::uint8_t>(check);
            ASSERT_EQ(read_colour_tag(video), std::nullopt) << palette << "/" << background;
        }
    }
}

}  // namespace
}  // namespace zadiriz::testing

// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures to PNG and back, the colour choices and the dithering, on the
// conversion code itself.
#include "convert/conversion.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>

#include "convert/colour_mapping.h"
#include "convert/png_reader.h"
#include "convert/screen_fit.h"
#include "formats/colour_tag.h"
#include "platform/png_writer.h"
#include "platform/screen_state.h"
#include "png_fixtures.h"

namespace zadiriz {
namespace {

// A picture that uses all four values in rows and columns of every phase.
VideoMemory sample_picture() {
    VideoMemory video{};
    std::uint32_t seed = 12345;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            seed = seed * 1103515245 + 12345;
            set_pixel(video, x, y, static_cast<int>((seed >> 16) & 3));
        }
    return video;
}

// The PNG without its private chunks, as a writer that knows only the
// standard ones leaves it.
std::vector<std::uint8_t> without_private_chunks(const std::vector<std::uint8_t>& png) {
    std::vector<std::uint8_t> kept(png.begin(), png.begin() + 8);
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = static_cast<std::size_t>(png[at] << 24 | png[at + 1] << 16 |
                                                            png[at + 2] << 8 | png[at + 3]);
        const bool private_chunk = (png[at + 5] & 0x20) != 0;
        if (!private_chunk)
            kept.insert(kept.end(), png.begin() + static_cast<std::ptrdiff_t>(at),
                        png.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        at += 12 + length;
    }
    return kept;
}

// The first pixel of the drawing area (rows 0 to 191) that differs.
std::string first_difference(const VideoMemory& expected, const VideoMemory& actual) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (read_pixel(expected, x, y) != read_pixel(actual, x, y))
                return "first difference at x=" + std::to_string(x) + ", y=" + std::to_string(y) +
                       ": expected " + std::to_string(read_pixel(expected, x, y)) + ", got " +
                       std::to_string(read_pixel(actual, x, y));
    return "";
}

TEST(Conversion, PictureToPngAndBackKeepsEveryByte) {
    VideoMemory picture = sample_picture();
    // What the unshown bytes hold comes back too, a tag or not.
    for (int i = 0; i < 192; ++i) picture[static_cast<std::size_t>(8000 + i)] = 0;
    for (int i = 0; i < 192; ++i) picture[static_cast<std::size_t>(16192 + i)] = 0xA5;
    for (int palette = 0; palette < 2; ++palette) {
        for (int background = 0; background < 16; ++background) {
            const ScreenColours colours{palette, background};
            SCOPED_TRACE("palette " + std::to_string(palette) + ", background " +
                         std::to_string(background));
            VideoMemory tagged = picture;
            write_colour_tag(tagged, {palette, background});
            for (const VideoMemory& video : {picture, tagged}) {
                const std::vector<std::uint8_t> png = picture_to_png(video, colours, 0);
                for (const Dither dither : {Dither::none, Dither::diffusion}) {
                    const PngConversion found =
                        png_to_picture(png, std::nullopt, std::nullopt, dither);
                    ASSERT_EQ(found.error, "");
                    EXPECT_EQ(found.colours.palette, palette);
                    EXPECT_EQ(found.colours.background, background);
                    ASSERT_EQ(first_difference(video, found.video), "");
                    ASSERT_TRUE(found.video == video);
                    const PngConversion given =
                        png_to_picture(png, palette, background, Dither::ordered);
                    ASSERT_TRUE(given.video == video);
                }
            }
            // A PNG without the chunk (from Print Screen) gives a tagged
            // picture of the same pixels.
            PngConversion dumped =
                png_to_picture(without_private_chunks(picture_to_png(picture, colours, 0)),
                               std::nullopt, std::nullopt, Dither::none);
            EXPECT_EQ(first_difference(picture, dumped.video), "");
            EXPECT_EQ(read_colour_tag(dumped.video), (ColourTag{palette, background}));
        }
    }
}

TEST(Conversion, AFileIsReadAsItIsDecodedWithTheSameResult) {
    // Large enough to take many refills of the reading buffer.
    const std::vector<std::uint8_t> png = picture_to_png(sample_picture(), {1, 2}, 4);
    ASSERT_GT(png.size(), 100'000u);
    const auto path = std::filesystem::temp_directory_path() /
                      ("zadiriz-conversion-" + std::to_string(::getpid()) + ".png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const PngConversion from_file = png_file_to_picture(path, std::nullopt, 2, Dither::diffusion);
    const PngConversion from_memory = png_to_picture(png, std::nullopt, 2, Dither::diffusion);
    std::filesystem::remove(path);
    ASSERT_EQ(from_file.error, "");
    EXPECT_EQ(from_file.colours.palette, 1);
    EXPECT_EQ(first_difference(from_memory.video, from_file.video), "");
    EXPECT_NE(png_file_to_picture(path, 0, 0, Dither::none).error.find("cannot read"),
              std::string::npos);
}

Rgb rgb(std::uint32_t colour) {
    return {static_cast<float>(colour >> 16), static_cast<float>((colour >> 8) & 0xFF),
            static_cast<float>(colour & 0xFF)};
}

TEST(Conversion, NearestColours) {
    struct Case {
        std::uint32_t colour;
        ScreenColours colours;
        int value;
    };
    const Case cases[] = {
        {0x000000, {0, 0}, 0}, {0x00AA00, {0, 0}, 1}, {0xAA0000, {0, 0}, 2},
        {0xAA5500, {0, 0}, 3}, {0xFFFF00, {0, 0}, 3},  // yellow: nearest is brown
        {0x20FF20, {0, 0}, 1}, {0xFF2020, {0, 0}, 2}, {0x101010, {0, 0}, 0},
        {0x0000FF, {0, 1}, 0},  // blue: the blue background
        {0xFFFFFF, {1, 0}, 3}, {0x00FFFF, {1, 0}, 1}, {0xFF00FF, {1, 0}, 2},
        {0x202040, {1, 0}, 0}, {0x7777CC, {1, 9}, 0},  // light blue over the palette
        {0xAAAAAA, {1, 7}, 0},  // a background equal to a palette colour wins the tie
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_colour(rgb(c.colour), four_colours(c.colours)), c.value)
            << std::hex << c.colour << " palette " << c.colours.palette << " background "
            << std::dec << c.colours.background;
    }
}

// A grey ramp from black to light grey, 32 columns by 8 rows, in palette 1
// over black: black, cyan, magenta and light grey make the greys.
std::string dithered_ramp(Dither dither) {
    constexpr int width = 32, height = 8;
    std::vector<Rgb> ramp;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float grey = 170.0f * static_cast<float>(x) / (width - 1);
            ramp.push_back({grey, grey, grey});
        }
    const auto values = map_colours(ramp, width, four_colours({1, 0}), dither);
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) text += static_cast<char>('0' + values[y * width + x]);
        text += '\n';
    }
    return text;
}

TEST(Conversion, DithersAGreyRamp) {
    // Nearest colours: a hard step halfway, where grey 85 lies.
    EXPECT_EQ(dithered_ramp(Dither::none),
              "00000000000000003333333333333333\n"
              "00000000000000003333333333333333\n"
              "00000000000000003333333333333333\n"
              "00000000000000003333333333333333\n"
              "00000000000000003333333333333333\n"
              "00000000000000003333333333333333\n"
              "00000000000000003333333333333333\n"
              "00000000000000003333333333333333\n");
    // The same 4 by 4 pattern for the same grey, denser as the grey lightens.
    EXPECT_EQ(dithered_ramp(Dither::ordered),
              "00000000000300030303030303030333\n"
              "00000030303030303033303333333333\n"
              "00000000030003030303030303033333\n"
              "00003030303030303330333333333333\n"
              "00000000000300030303030303030333\n"
              "00000030303030303033303333333333\n"
              "00000000030003030303030303033333\n"
              "00003030303030303330333333333333\n");
    EXPECT_EQ(dithered_ramp(Dither::diffusion),
              "00000000003003030303303333333333\n"
              "00000003030030303033033033033333\n"
              "00003000003003030303303330333333\n"
              "00000003030030030303033033333333\n"
              "00000000003030303033033330333333\n"
              "00000303030003030303303033330333\n"
              "00000000003030303030333330333333\n"
              "00000300300030030303303033333333\n");
}

// A ScreenImage of opaque pixels drawn from `colours`, each used alike.
ScreenImage image_of(const std::vector<std::uint32_t>& colours) {
    ScreenImage image(static_cast<std::size_t>(screen_width * screen_height));
    for (std::size_t i = 0; i < image.size(); ++i) {
        const Rgb colour = rgb(colours[(i / 7) % colours.size()]);
        image[i] = {colour.red, colour.green, colour.blue, 1.0f};
    }
    return image;
}

TEST(Conversion, ChoosesThePaletteAndBackgroundAnImageIsMadeOf) {
    struct Case {
        std::vector<int> adapter_colours_used;
        ScreenColours best;
    };
    const Case cases[] = {
        {{0, 2, 4, 6}, {0, 0}}, {{1, 3, 5, 7}, {1, 1}}, {{15, 2, 4, 6}, {0, 15}},
        {{8, 3, 5, 7}, {1, 8}}, {{3, 5}, {1, 0}},    // no background seen: the lowest
        {{2, 4, 6}, {0, 0}},    {{14, 7}, {1, 14}},  // yellow is no palette's
        {{0}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> colours;
        for (const int adapter : c.adapter_colours_used)
            colours.push_back(adapter_colours[static_cast<std::size_t>(adapter)]);
        const ScreenColours best = best_colours(image_of(colours));
        EXPECT_EQ(best.palette, c.best.palette) << ::testing::PrintToString(c.adapter_colours_used);
        EXPECT_EQ(best.background, c.best.background)
            << ::testing::PrintToString(c.adapter_colours_used);
    }
    // A colour given is kept, the other one chosen to suit it.
    const ScreenImage blue_and_palette_1 = image_of({0x0000AA, 0x00AAAA, 0xAA00AA, 0xAAAAAA});
    EXPECT_EQ(best_colours(blue_and_palette_1, 0, std::nullopt).background, 1);
    EXPECT_EQ(best_colours(blue_and_palette_1, std::nullopt, 3).palette, 1);
}

// --- PNG files of every kind, written here with libpng itself ------------

struct TestPng {
    int width = 0;
    int height = 0;
    int colour_type = PNG_COLOR_TYPE_RGB;
    int bit_depth = 8;
    bool interlaced = false;
    // Samples per pixel as the colour type has them, each 0..(2^depth - 1).
    std::vector<int> samples;
    std::vector<png_color> palette;
    std::vector<png_byte> palette_alpha;
    std::optional<std::pair<int, int>> pixels_per_unit;  // across, down
};

struct Written {
    std::vector<std::uint8_t> bytes;
    std::vector<std::vector<png_byte>> rows;
};

void append(png_structp png, png_bytep data, png_size_t count) {
    auto& bytes = static_cast<Written*>(png_get_io_ptr(png))->bytes;
    bytes.insert(bytes.end(), data, data + count);
}

std::vector<std::uint8_t> encode(const TestPng& image) {
    Written written;
    const int channels = image.colour_type == PNG_COLOR_TYPE_RGB          ? 3
                         : image.colour_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : image.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                          : 1;
    for (int y = 0; y < image.height; ++y) {
        std::vector<png_byte> row((static_cast<std::size_t>(image.width * channels) *
                                       static_cast<std::size_t>(image.bit_depth) +
                                   7) /
                                  8);
        for (int i = 0; i < image.width * channels; ++i) {
            const int sample =
                image.samples[static_cast<std::size_t>(y * image.width * channels + i)];
            if (image.bit_depth == 16) {
                row[static_cast<std::size_t>(2 * i)] = static_cast<png_byte>(sample >> 8);
                row[static_cast<std::size_t>(2 * i + 1)] = static_cast<png_byte>(sample);
            } else {
                const int bit = i * image.bit_depth;
                row[static_cast<std::size_t>(bit / 8)] |=
                    static_cast<png_byte>(sample << (8 - image.bit_depth - bit % 8));
            }
        }
        written.rows.push_back(std::move(row));
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng refused the test image";
        return {};
    }
    png_set_write_fn(png, &written, append, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), image.bit_depth, image.colour_type,
                 image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty())
        png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
    if (!image.palette_alpha.empty())
        png_set_tRNS(png, info, image.palette_alpha.data(),
                     static_cast<int>(image.palette_alpha.size()), nullptr);
    if (image.pixels_per_unit)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.pixels_per_unit->first),
                     static_cast<png_uint_32>(image.pixels_per_unit->second),
                     PNG_RESOLUTION_UNKNOWN);
    std::vector<png_bytep> rows;
    for (auto& row : written.rows) rows.push_back(row.data());
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return written.bytes;
}

// 40 by 30 pixels (4:3): a left half of `left`, a right half of `right`,
// in every colour type and depth; each should give the same picture.
std::vector<TestPng> halves_in_every_format() {
    std::vector<TestPng> formats;
    const auto each_pixel = [](TestPng image, const std::function<std::vector<int>(bool)>& of) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                for (const int sample : of(x >= image.width / 2)) image.samples.push_back(sample);
        return image;
    };
    TestPng base;
    base.width = 40;
    base.height = 30;
    // Left black, right white, in grey of 1, 2, 4, 8 and 16 bits.
    for (const int depth : {1, 2, 4, 8, 16}) {
        TestPng grey = base;
        grey.colour_type = PNG_COLOR_TYPE_GRAY;
        grey.bit_depth = depth;
        formats.push_back(each_pixel(
            grey, [depth](bool right) { return std::vector<int>{right ? (1 << depth) - 1 : 0}; }));
    }
    TestPng rgb16 = base;
    rgb16.bit_depth = 16;
    formats.push_back(each_pixel(rgb16, [](bool right) {
        return right ? std::vector<int>{65535, 65535, 65535} : std::vector<int>{0, 0, 0};
    }));
    TestPng interlaced = base;
    interlaced.interlaced = true;
    formats.push_back(each_pixel(interlaced, [](bool right) {
        return right ? std::vector<int>{255, 255, 255} : std::vector<int>{0, 0, 0};
    }));
    // White over a transparent left half, which shows the black background.
    TestPng alpha = base;
    alpha.colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    formats.push_back(each_pixel(alpha, [](bool right) {
        return right ? std::vector<int>{255, 255, 255, 255} : std::vector<int>{255, 255, 255, 0};
    }));
    TestPng grey_alpha = base;
    grey_alpha.colour_type = PNG_COLOR_TYPE_GRAY_ALPHA;
    formats.push_back(each_pixel(grey_alpha, [](bool right) {
        return std::vector<int>{255, right ? 255 : 0};
    }));
    TestPng indexed = base;
    indexed.colour_type = PNG_COLOR_TYPE_PALETTE;
    indexed.bit_depth = 2;
    indexed.palette = {{255, 0, 0}, {255, 255, 255}, {0, 0, 0}};
    indexed.palette_alpha = {0};  // the red entry is wholly transparent
    formats.push_back(
        each_pixel(indexed, [](bool right) { return std::vector<int>{right ? 1 : 0}; }));
    // Pixels twice as tall as wide, 40 by 15: the same shape on the screen.
    TestPng tall_pixels = base;
    tall_pixels.height = 15;
    tall_pixels.pixels_per_unit = {{2, 1}};
    formats.push_back(each_pixel(tall_pixels, [](bool right) {
        return right ? std::vector<int>{255, 255, 255} : std::vector<int>{0, 0, 0};
    }));
    return formats;
}

TEST(Conversion, ReadsPngsOfEveryKind) {
    // A 4:3 image fills the drawing area but for 6 columns at each side:
    // light grey (value 3 of palette 1) on the right half, black on the left.
    VideoMemory expected{};
    fill_box(expected, 159, 0, 312, 191, 3);
    int index = 0;
    for (const TestPng& format : halves_in_every_format()) {
        SCOPED_TRACE("format " + std::to_string(index++) + ": colour type " +
                     std::to_string(format.colour_type) + ", depth " +
                     std::to_string(format.bit_depth));
        const PngConversion picture = png_to_picture(encode(format), 1, 0, Dither::none);
        ASSERT_EQ(picture.error, "");
        EXPECT_EQ(first_difference(expected, picture.video), "");
    }
}

TEST(Conversion, FitsImagesIntoTheDrawingAreaAtFourToThree) {
    struct Case {
        int width, height;
        double pixel_aspect;
        ScreenPlacement placement;
    };
    // The drawing area is 320 by 192, 320 by 230.4 as the monitor shows it;
    // the status band below it is the program's.
    const Case cases[] = {
        {640, 480, 1.0, {6, 0, 307, 192}},
        {320, 200, 5.0 / 6, {0, 0, 320, 200}},  // the screen itself, pixel for pixel
        {320, 200, 1.0, {0, 0, 320, 200}},
        {1920, 1080, 1.0, {0, 21, 320, 150}},  // 16:9: bars above and below
        {100, 100, 1.0, {45, 0, 230, 192}},    // square: bars at the sides
        {1, 1, 1.0, {45, 0, 230, 192}},
        {10000, 1, 1.0, {0, 95, 320, 1}},
        {1, 10000, 1.0, {159, 0, 1, 192}},
    };
    for (const Case& c : cases) {
        PngHeader header;
        header.width = c.width;
        header.height = c.height;
        header.pixel_aspect = c.pixel_aspect;
        const ScreenPlacement placement = place_on_screen(header);
        EXPECT_EQ(
            std::tie(placement.left, placement.top, placement.width, placement.height),
            std::tie(c.placement.left, c.placement.top, c.placement.width, c.placement.height))
            << c.width << " by " << c.height;
    }
    // The margins take the background: a white square over blue.
    TestPng square;
    square.width = square.height = 3;
    square.samples.assign(27, 255);
    const PngConversion picture = png_to_picture(encode(square), 1, 1, Dither::diffusion);
    VideoMemory expected{};
    fill_box(expected, 45, 0, 274, 191, 3);
    EXPECT_EQ(first_difference(expected, picture.video), "");
}

TEST(Conversion, RefusesBrokenAndHugePngs) {
    const std::vector<std::uint8_t> good = picture_to_png(sample_picture(), {0, 0}, 0);
    const std::vector<std::uint8_t> huge = testing::png_claiming_size(100000, 100000);
    std::vector<std::uint8_t> damaged = good;
    damaged[damaged.size() / 2] ^= 0xFF;
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{}, "not a PNG file"},
        {{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG file"},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "ends early"},
        {std::vector<std::uint8_t>(good.begin(), good.end() - 30), "ends early"},
        {huge, "100000 by 100000 pixels, larger than can be read"},
        {damaged, "damaged"},
    };
    for (const auto& [bytes, words] : cases) {
        const PngConversion picture =
            png_to_picture(bytes, std::nullopt, std::nullopt, Dither::none);
        EXPECT_NE(picture.error.find(words), std::string::npos)
            << "expected '" << words << "', got '" << picture.error << "'";
    }
}

// Collects a PNG's pixels as 0xRRGGBB.
struct Collected final : PngRowSink {
    PngHeader header;
    std::vector<std::uint32_t> pixels;
    void begin(const PngHeader& h) override { header = h; }
    void row(int, const std::uint8_t* pixel) override {
        for (int x = 0; x < header.width; ++x, pixel += header.channels)
            pixels.push_back(static_cast<std::uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]));
    }
};

TEST(Conversion, ReadingStopsAtTheEndOfTheImage) {
    // Its data would inflate to 32 MB more, and the file is cut inside it.
    const std::vector<std::uint8_t> png =
        testing::png_with_endless_data(0x12, 0x34, 0x56, 32u << 20);
    Collected from_memory;
    ASSERT_EQ(read_png(png, from_memory), "");
    EXPECT_EQ(from_memory.pixels, std::vector<std::uint32_t>{0x123456});
    const auto path = std::filesystem::temp_directory_path() /
                      ("zadiriz-endless-" + std::to_string(::getpid()) + ".png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const PngConversion picture = png_file_to_picture(path, 0, 0, Dither::none);
    std::filesystem::remove(path);
    EXPECT_EQ(picture.error, "");
}

TEST(Conversion, ThumbnailsAreFourToThreeAndMeanTheScreen) {
    // The left half green, the right half red (palette 0).
    VideoMemory video{};
    fill_box(video, 0, 0, 159, 199, 1);
    fill_box(video, 160, 0, 319, 199, 2);
    const std::pair<int, std::pair<int, int>> sizes[] = {
        {256, {256, 192}}, {128, {128, 96}}, {1024, {1024, 768}}, {1, {1, 1}}, {5, {5, 4}}};
    for (const auto& [size, shape] : sizes) {
        Collected thumbnail;
        ASSERT_EQ(read_png(picture_thumbnail(video, {0, 0}, size), thumbnail), "");
        EXPECT_EQ(thumbnail.header.width, shape.first);
        EXPECT_EQ(thumbnail.header.height, shape.second);
        if (size >= 128) {
            EXPECT_EQ(thumbnail.pixels.front(), 0x00AA00u);
            EXPECT_EQ(thumbnail.pixels.back(), 0xAA0000u);
        }
    }
    // An odd width: the middle pixel is half of each.
    Collected three;
    ASSERT_EQ(read_png(picture_thumbnail(video, {0, 0}, 3), three), "");
    EXPECT_EQ(three.pixels[1], 0x555500u);
}

}  // namespace
}  // namespace zadiriz

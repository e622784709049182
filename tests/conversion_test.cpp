// SPDX-License-Identifier: GPL-2.0-or-later
// Pictures to PNG and back, the colour choices and the dithering, on the
// conversion code itself.
#include "convert/conversion.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
    // Value-initialised, so bytes that no pixel covers stay zero until a test fills them.
    VideoMemory video{};
    std::uint32_t seed = 12345;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) {
            // The unsigned product wraps modulo 2^32, which makes this a linear congruential
            // generator with the same picture on every run. The value is taken from bits 16 and 17
            // because the lowest bits of such a generator repeat after a few steps; bit 0 merely
            // alternates.
            seed = seed * 1103515245 + 12345;
            set_pixel(video, x, y, static_cast<int>((seed >> 16) & 3));
        }
    return video;
}

// The PNG without its private chunks, as a writer that knows only the
// standard ones leaves it.
std::vector<std::uint8_t> without_private_chunks(const std::vector<std::uint8_t>& png) {
    // The first 8 bytes are the PNG signature, which belongs to no chunk. The input must be at
    // least that long.
    std::vector<std::uint8_t> kept(png.begin(), png.begin() + 8);
    // The smallest chunk takes 12 bytes: 4 of length, 4 of type and 4 of CRC. An empty IEND at the
    // very end therefore still passes this condition and is copied.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // The length is stored high byte first and counts the data alone, not the 12 bytes around
        // it.
        const std::size_t length = static_cast<std::size_t>(png[at] << 24 | png[at + 1] << 16 |
                                                            png[at + 2] << 8 | png[at + 3]);
        // PNG marks a private chunk by a lower-case second letter in its type, and bit 0x20 is
        // what separates the cases in ASCII. The H of IHDR is 0x48, where the bit is clear; a
        // small p is 0x70, where it is set.
        const bool private_chunk = (png[at + 5] & 0x20) != 0;
        // A kept chunk is copied whole, its CRC included, so nothing has to be computed again.
        if (!private_chunk)
            kept.insert(kept.end(), png.begin() + static_cast<std::ptrdiff_t>(at),
                        png.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
        // IHDR, for example, starts at 8 with 13 bytes of data, so the next chunk starts at 8 + 12
        // + 13 = 33.
        at += 12 + length;
    }
    return kept;
}

// The first pixel of the drawing area (rows 0 to 191) that differs.
std::string first_difference(const VideoMemory& expected, const VideoMemory& actual) {
    // The scan goes row by row, so the pixel named is the leftmost one of the topmost row that
    // differs. An empty result means the areas are equal; tests compare with "" so that a failure
    // prints the place.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < screen_width; ++x)
            if (read_pixel(expected, x, y) != read_pixel(actual, x, y))
                return "first difference at x=" + std::to_string(x) + ", y=" + std::to_string(y) +
                       ": expected " + std::to_string(read_pixel(expected, x, y)) + ", got " +
                       std::to_string(read_pixel(actual, x, y));
    return "";
}

// Runs through both palettes with all 16 backgrounds at scale 0, the form from which a picture
// must come back byte for byte. It is read back once with the colours left to be found and once
// with them given, and no choice of dither may alter a pixel.
TEST(Conversion, PictureToPngAndBackKeepsEveryByte) {
    VideoMemory picture = sample_picture();
    // What the unshown bytes hold comes back too, a tag or not.
    for (int i = 0; i < 192; ++i) picture[static_cast<std::size_t>(8000 + i)] = 0;
    // The 16384 bytes are two banks of 8192, each with 8000 bytes of pixels, so 192 are left over
    // at 8000 and again at 8192 + 8000 = 16192. One gap holds zeros and the other a pattern, so a
    // reader that merely clears them is noticed.
    for (int i = 0; i < 192; ++i) picture[static_cast<std::size_t>(16192 + i)] = 0xA5;
    for (int palette = 0; palette < 2; ++palette) {
        for (int background = 0; background < 16; ++background) {
            const ScreenColours colours{palette, background};
            SCOPED_TRACE("palette " + std::to_string(palette) + ", background " +
                         std::to_string(background));
            // The tag is written to a copy, so the same pixels are tested with and without it.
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
                    // Here the palette and background are passed in, and the bytes must match just
                    // as when they are found.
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
            // Only visible pixels are compared, since the tag changes bytes outside them. The
            // values must match even where two of them share a colour, as with palette 1 over
            // background 7, where values 0 and 3 are both light grey.
            EXPECT_EQ(first_difference(picture, dumped.video), "");
            EXPECT_EQ(read_colour_tag(dumped.video), (ColourTag{palette, background}));
        }
    }
}

// Converts the same bytes from a file and from memory and expects the same picture, with the
// palette left to be found and the background fixed at 2.
TEST(Conversion, AFileIsReadAsItIsDecodedWithTheSameResult) {
    // Large enough to take many refills of the reading buffer.
    const std::vector<std::uint8_t> png = picture_to_png(sample_picture(), {1, 2}, 4);
    ASSERT_GT(png.size(), 100'000u);
    // The process number in the name keeps test processes that run at the same time from
    // overwriting each other's file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("zadiriz-conversion-" + std::to_string(::getpid()) + ".png");
    // The stream is a temporary that is destroyed at the end of this statement, so the file is
    // flushed and closed before it is read below.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    const PngConversion from_file = png_file_to_picture(path, std::nullopt, 2, Dither::diffusion);
    const PngConversion from_memory = png_to_picture(png, std::nullopt, 2, Dither::diffusion);
    // Removed before the first assertion, because a failing ASSERT returns from the test at once
    // and would leave the file behind. The last check also relies on the file being gone.
    std::filesystem::remove(path);
    ASSERT_EQ(from_file.error, "");
    EXPECT_EQ(from_file.colours.palette, 1);
    EXPECT_EQ(first_difference(from_memory.video, from_file.video), "");
    EXPECT_NE(png_file_to_picture(path, 0, 0, Dither::none).error.find("cannot read"),
              std::string::npos);
}

Rgb rgb(std::uint32_t colour) { return linear_rgb(colour); }

// Takes linear light, not sRGB values. The weights add up to 1, so white (1, 1, 1) gives 1 and a
// grey gives its own level.
float luminance_of(const Rgb& colour) {
    return 0.2126f * colour.red + 0.7152f * colour.green + 0.0722f * colour.blue;
}

// Covers all 200 rows without margins, for images that are built at screen size rather than
// fitted.
constexpr ScreenPlacement whole_screen{0, 0, screen_width, screen_height};

ScreenColours best_colours(const ScreenImage& image, std::optional<int> palette = std::nullopt,
                           std::optional<int> background = std::nullopt) {
    // An absent palette or background is left for map_to_screen to choose, while a given one is
    // held fixed. The mapped pixels are dropped; only the choice matters to the callers.
    return map_to_screen(image, whole_screen, Dither::diffusion, palette, background).colours;
}

TEST(Conversion, NearestColours) {
    struct Case {
        std::uint32_t colour;
        ScreenColours colours;
        // Value 0 is the background, and 1 to 3 are the colours of the palette.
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
    // Two of the cases show the edges. Pure blue over {0, 1} gives 0, as the blue background is
    // nearer than green, red or brown. Light grey over {1, 7} matches values 0 and 3 exactly, and
    // the lower value must win.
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
            // Integer steps from 0 at x = 0 to 170 (0xAA, the light grey of the palette) at x =
            // 31. Columns 15 and 16 get 82 and 87, on either side of the halfway grey 85, which is
            // why the undithered text changes after 16 columns.
            const int grey = 170 * x / (width - 1);
            // The multiplication repeats the byte in red, green and blue: 82 is 0x52 and becomes
            // 0x525252.
            ramp.push_back(rgb(static_cast<std::uint32_t>(grey * 0x010101)));
        }
    const auto values = map_colours(ramp, width, four_colours({1, 0}), dither);
    std::string text;
    for (int y = 0; y < height; ++y) {
        // One digit for each pixel and one line for each row, so a failed comparison shows the
        // pattern itself.
        for (int x = 0; x < width; ++x) text += static_cast<char>('0' + values[y * width + x]);
        text += '\n';
    }
    return text;
}

// Pins the exact output of the three dithers, so a change in thresholds, in the spreading of the
// error or in the order pixels are visited fails here even if the result still looks right.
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
    // The same 4 by 4 pattern for the same grey, denser as the grey lightens;
    // mixed in light, a mid grey takes far fewer light pixels than dark.
    EXPECT_EQ(dithered_ramp(Dither::ordered),
              "00000000000000000003000303030333\n"
              "00000000003000303030303030333333\n"
              "00000000000000000300030303033333\n"
              "00003000300030303030303033333333\n"
              "00000000000000000003000303030333\n"
              "00000000003000303030303030333333\n"
              "00000000000000000300030303033333\n"
              "00003000300030303030303033333333\n");
    // Unlike the ordered pattern, whose first four rows return as the last four, no two rows are
    // alike here although the source rows are identical, because the error left by earlier pixels
    // moves the later ones.
    EXPECT_EQ(dithered_ramp(Dither::diffusion),
              "00000000000003003030303333333333\n"
              "00000000000300000000303000303333\n"
              "00000000300000303030030333033333\n"
              "00000000000000000000303030333333\n"
              "00000000000030030303003030303333\n"
              "00000000000000000000030303330333\n"
              "00000003003003003030303030333333\n"
              "00000000000000000030030303030333\n");
}

// A ScreenImage of opaque pixels drawn from `colours`, each used alike.
ScreenImage image_of(const std::vector<std::uint32_t>& colours) {
    ScreenImage image(static_cast<std::size_t>(screen_width * screen_height));
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Colours change after every 7 pixels. As 320 leaves a remainder of 5 when divided by 7,
        // the stripes shift from row to row instead of standing in columns. The list must not be
        // empty, or the remainder would divide by zero.
        const Rgb colour = rgb(colours[(i / 7) % colours.size()]);
        image[i] = {colour.red, colour.green, colour.blue, 1.0f};
    }
    return image;
}

TEST(Conversion, ChoosesThePaletteAndBackgroundAnImageIsMadeOf) {
    struct Case {
        // These are indices into adapter_colours. The cases use 2, 4 and 6 as the colours of
        // palette 0 and 3, 5 and 7 as those of palette 1; another number in a list can only be
        // matched by the background.
        std::vector<int> adapter_colours_used;
        ScreenColours best;
    };
    const Case cases[] = {
        {{0, 2, 4, 6}, {0, 0}}, {{1, 3, 5, 7}, {1, 1}}, {{15, 2, 4, 6}, {0, 15}},
        {{8, 3, 5, 7}, {1, 8}}, {{3, 5}, {1, 0}},    // no background seen: the lowest
        {{2, 4, 6}, {0, 0}},    {{14, 7}, {1, 14}},  // yellow is no palette's
        {{0}, {0, 0}},
    };
    // In {14, 7} light grey settles palette 1, which leaves yellow to the background. In {0} black
    // is matched by background 0 under either palette, so the tie must go to palette 0.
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
    const ScreenImage blue_and_palette_0 = image_of({0x0000AA, 0x00AA00, 0xAA0000, 0xAA5500});
    // With palette 0 held, blue is the one colour left over and becomes the background. The next
    // line holds palette 1, which suits the image badly, and it must be kept all the same.
    EXPECT_EQ(best_colours(blue_and_palette_0, 0, std::nullopt).background, 1);
    EXPECT_EQ(best_colours(blue_and_palette_0, 1, std::nullopt).palette, 1);
    EXPECT_EQ(best_colours(blue_and_palette_0, std::nullopt, 1).palette, 0);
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
    // Written as a PLTE chunk only if it is not empty; an indexed image needs it.
    std::vector<png_color> palette;
    // May be shorter than the palette: PNG takes the entries beyond its end as opaque.
    std::vector<png_byte> palette_alpha;
    // Only the ratio counts, as the unit is written as unknown. {2, 1} puts two pixels across in
    // the length that holds one down, so a pixel is twice as tall as it is wide.
    std::optional<std::pair<int, int>> pixels_per_unit;  // across, down
};

struct Written {
    // Grows through append while libpng writes.
    std::vector<std::uint8_t> bytes;
    // Owns the packed rows. libpng is handed bare pointers into them, so they must stay alive and
    // unresized until png_write_png has returned.
    std::vector<std::vector<png_byte>> rows;
};

// The write callback for libpng. The pointer it gets back is the Written that encode registered
// with png_set_write_fn, and the data is copied because the buffer is libpng's own.
void append(png_structp png, png_bytep data, png_size_t count) {
    auto& bytes = static_cast<Written*>(png_get_io_ptr(png))->bytes;
    bytes.insert(bytes.end(), data, data + count);
}

std::vector<std::uint8_t> encode(const TestPng& image) {
    Written written;
    // Samples per pixel. Grey and indexed images fall through to 1.
    const int channels = image.colour_type == PNG_COLOR_TYPE_RGB          ? 3
                         : image.colour_type == PNG_COLOR_TYPE_RGB_ALPHA  ? 4
                         : image.colour_type == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                          : 1;
    for (int y = 0; y < image.height; ++y) {
        // Rounded up to whole bytes: 40 grey pixels of 1 bit take (40 + 7) / 8 = 5 bytes, and 40
        // RGB pixels of 8 bits take 120. The bytes start at zero, which the |= below relies on.
        std::vector<png_byte> row((static_cast<std::size_t>(image.width * channels) *
                                       static_cast<std::size_t>(image.bit_depth) +
                                   7) /
                                  8);
        for (int i = 0; i < image.width * channels; ++i) {
            // Nothing checks the index, so `samples` must hold width * height * channels entries,
            // row by row.
            const int sample =
                image.samples[static_cast<std::size_t>(y * image.width * channels + i)];
            // PNG stores 16-bit samples high byte first, whatever the byte order of the machine.
            if (image.bit_depth == 16) {
                row[static_cast<std::size_t>(2 * i)] = static_cast<png_byte>(sample >> 8);
                row[static_cast<std::size_t>(2 * i + 1)] = static_cast<png_byte>(sample);
            } else {
                // Samples shorter than a byte are packed from the high bits down. With 2 bits,
                // sample 1 starts at bit 2 and is shifted by 8 - 2 - 2 = 4, so the value 3 becomes
                // 0x30. With 8 bits the shift is always 0. A sample above the range of its depth
                // would spill into its neighbour.
                const int bit = i * image.bit_depth;
                row[static_cast<std::size_t>(bit / 8)] |=
                    static_cast<png_byte>(sample << (8 - image.bit_depth - bit % 8));
            }
        }
        written.rows.push_back(std::move(row));
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns a nonzero
    // value. ADD_FAILURE is used because the fatal assertions of GoogleTest cannot stand in a
    // function that returns a value. The caller gets an empty file.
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
    // The pointers are gathered only after the last row has been stored, and no row is touched
    // again before the image is written.
    for (auto& row : written.rows) rows.push_back(row.data());
    png_set_rows(png, info, rows.data());
    // Writes the header chunks, the rows and the end in one call, using what was set in `info`. No
    // transform is needed since the rows are already packed as PNG stores them.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return written.bytes;
}

// 40 by 30 pixels (4:3): a left half of `left`, a right half of `right`,
// in every colour type and depth; each should give the same picture.
std::vector<TestPng> halves_in_every_format() {
    std::vector<TestPng> formats;
    // Takes the image by value and returns the filled copy, so the settings passed in can be
    // reused. `of` is told whether the pixel lies in the right half and returns one pixel's
    // samples, as many as the colour type has channels.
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
        // White is the highest value of the depth: 1, 3, 15, 255 and 65535.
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
    // The left half is white too but with alpha 0, so a reader that drops the alpha shows it light
    // and fails.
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
    // The pixels use entries 0 and 1 only. Red would show up on the left if the transparency of
    // entry 0 were ignored.
    indexed.palette = {{255, 0, 0}, {255, 255, 255}, {0, 0, 0}};
    indexed.palette_alpha = {0};  // the red entry is wholly transparent
    formats.push_back(
        each_pixel(indexed, [](bool right) { return std::vector<int>{right ? 1 : 0}; }));
    // Pixels twice as tall as wide, 40 by 15: the same shape on the screen.
    TestPng tall_pixels = base;
    // 15 rows of double height are as tall as the 30 rows of the other images, so the shape is 4:3
    // again.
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
    // The image takes columns 6 to 6 + 307 - 1 = 312. Column 159 has 153 image columns before it
    // and straddles the seam, covering source columns 19.93 to 20.07, and it is expected to be
    // light. Both corners of the box are included.
    fill_box(expected, 159, 0, 312, 191, 3);
    int index = 0;
    for (const TestPng& format : halves_in_every_format()) {
        SCOPED_TRACE("format " + std::to_string(index++) + ": colour type " +
                     std::to_string(format.colour_type) + ", depth " +
                     std::to_string(format.bit_depth));
        // The colours are given so that each format is judged by its pixels alone. White has no
        // exact match in palette 1 and must land on light grey, value 3.
        const PngConversion picture = png_to_picture(encode(format), 1, 0, Dither::none);
        ASSERT_EQ(picture.error, "");
        EXPECT_EQ(first_difference(expected, picture.video), "");
    }
}

TEST(Conversion, FitsImagesIntoTheDrawingAreaAtFourToThree) {
    struct Case {
        int width, height;
        // Width of a pixel over its height. A 320 by 200 screen shown at 4:3 has pixels of (4 /
        // 320) / (3 / 200) = 5/6.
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
    // A screen row is 1.2 columns tall. For 1920 by 1080 the full width of 320 needs 320 * 9 / 16
    // = 180 columns of height, which is 150 rows, with (192 - 150) / 2 = 21 above. For 640 by 480
    // the height limits: 230.4 * 4 / 3 = 307.2 columns, so 307, with 6 at the left. Extreme shapes
    // keep at least one row or column, and 320 by 200 fills the screen whatever its pixel aspect.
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
    // 3 by 3 pixels of 3 samples make 27.
    square.samples.assign(27, 255);
    const PngConversion picture = png_to_picture(encode(square), 1, 1, Dither::diffusion);
    VideoMemory expected{};
    // The square takes columns 45 to 45 + 230 - 1 = 274. The rest stays 0, the background, and
    // even with diffusion no stray pixel is allowed in the drawing area.
    fill_box(expected, 45, 0, 274, 191, 3);
    EXPECT_EQ(first_difference(expected, picture.video), "");
}

TEST(Conversion, RefusesBrokenAndHugePngs) {
    const std::vector<std::uint8_t> good = picture_to_png(sample_picture(), {0, 0}, 0);
    const std::vector<std::uint8_t> huge = testing::png_claiming_size(100000, 100000);
    std::vector<std::uint8_t> damaged = good;
    // Inverts all bits of one byte in the middle of the file, far from the signature and the
    // header.
    damaged[damaged.size() / 2] ^= 0xFF;
    // Reading stops at the last row, but the chunk that holds it is
    // checked: a changed byte there need not upset the inflating.
    const auto last_data = std::search(good.rbegin(), good.rend(), std::string_view("TADI").begin(),
                                       std::string_view("TADI").end());
    std::vector<std::uint8_t> wrong_crc = good;
    // A reverse iterator at the element with index i is i + 1 steps from rend(). The search stops
    // on the T that ends the type, so this is the index of the first data byte after it.
    const std::size_t data_at = static_cast<std::size_t>(good.rend() - last_data);
    // The length stands before the 4 letters of the type, hence 8 to 5 bytes ahead of the data.
    const std::size_t data_length =
        static_cast<std::size_t>(good[data_at - 8] << 24 | good[data_at - 7] << 16 |
                                 good[data_at - 6] << 8 | good[data_at - 5]);
    // The CRC follows the data directly, so this changes its first byte and leaves the compressed
    // data intact.
    wrong_crc[data_at + data_length] ^= 0x01;
    // Keeps 2 of the 4 CRC bytes, so all the data is present but its check cannot be completed.
    const std::vector<std::uint8_t> cut_at_crc(
        good.begin(), good.begin() + static_cast<std::ptrdiff_t>(data_at + data_length + 2));
    const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
        {{}, "not a PNG file"},
        {{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG file"},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "ends early"},
        {std::vector<std::uint8_t>(good.begin(), good.end() - 30), "ends early"},
        {huge, "100000 by 100000 pixels, larger than can be read"},
        {damaged, "damaged"},
        {wrong_crc, "damaged (IDAT: CRC error)"},
        {cut_at_crc, "ends early"},
    };
    // Only a part of each message is looked for, so the wording around it may change without
    // breaking the test.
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
    // The header must arrive before the first row, because row() takes the width and the channel
    // count from it.
    void begin(const PngHeader& h) override { header = h; }
    void row(int, const std::uint8_t* pixel) override {
        // Steps by the channel count but reads three bytes, so alpha is ignored and a row needs at
        // least three channels. The row number is ignored too; pixels are stored in the order they
        // come.
        for (int x = 0; x < header.width; ++x, pixel += header.channels)
            pixels.push_back(static_cast<std::uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]));
    }
};

TEST(Conversion, PictureToScaledPngAndBackKeepsTheDrawingInItsColours) {
    VideoMemory picture{};
    // Four bars of 80 columns give each value a large area, so all four colours are certain to
    // survive the scaling and fitting.
    for (int value = 0; value < 4; ++value)
        fill_box(picture, 80 * value, 0, 80 * value + 79, 199, value);
    fill_box(picture, 100, 50, 200, 150, 3);
    // None of these backgrounds is also a colour of its palette, so just one pair explains the
    // picture and the colours found can be compared exactly.
    const std::pair<ScreenColours, int> cases[] = {{{0, 14}, 1}, {{1, 0}, 3}, {{0, 1}, 5}};
    for (const auto& [colours, scale] : cases) {
        SCOPED_TRACE("palette " + std::to_string(colours.palette) + ", background " +
                     std::to_string(colours.background) + ", scale " + std::to_string(scale));
        const std::vector<std::uint8_t> png = picture_to_png(picture, colours, scale);
        for (const Dither dither : {Dither::none, Dither::ordered, Dither::diffusion}) {
            // Fitted into the drawing area, it is no longer pixel for pixel.
            const PngConversion found = png_to_picture(png, std::nullopt, std::nullopt, dither);
            ASSERT_EQ(found.error, "");
            EXPECT_EQ(found.colours.palette, colours.palette);
            EXPECT_EQ(found.colours.background, colours.background);
        }
    }
}

// An RGBA test image drawn by `colour_at(x, y)`, which gives 0xAARRGGBB.
TestPng drawn(int width, int height, const std::function<std::uint32_t(int, int)>& colour_at) {
    TestPng image;
    image.width = width;
    image.height = height;
    image.colour_type = PNG_COLOR_TYPE_RGB_ALPHA;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = colour_at(x, y);
            // Turns 0xAARRGGBB into the order PNG stores: red, green, blue, then alpha.
            for (const int shift : {16, 8, 0, 24})
                image.samples.push_back(static_cast<int>((colour >> shift) & 0xFF));
        }
    return image;
}

std::uint32_t grey(int level) {
    return 0xFF000000u | static_cast<std::uint32_t>(level) * 0x010101u;
}

TEST(Conversion, ConvertedImagesKeepTheirToneAndStayVisible) {
    const auto disc = [](std::uint32_t inside) {
        return [inside](int x, int y) {
            const int dx = x - 80, dy = y - 60;
            // A disc of radius 40 round the middle of 160 by 120. Outside it the colour stays and
            // only the alpha goes to 0, so a mapper that counts the colour of transparent pixels
            // is led astray.
            return dx * dx + dy * dy < 40 * 40 ? inside : inside & 0x00FFFFFFu;
        };
    };
    const auto hue = [](int x, int) {
        // Three thirds of 1000 columns: red to green, green to blue, blue to red. `within` runs
        // from 0 to 254 inside a third. At x = 500 the part is 0 and `within` is 127, which gives
        // red 128 and green 127.
        const int part = x * 3 / 3000, within = (x * 3 % 3000) * 255 / 3000;
        const std::uint32_t up = static_cast<std::uint32_t>(within), down = 255 - up;
        const std::uint32_t rgb = part == 0   ? down << 16 | up << 8
                                  : part == 1 ? down << 8 | up
                                              : up << 16 | down;
        return 0xFF000000u | rgb;
    };
    struct Case {
        const char* what;
        TestPng image;
        // The grey the image's content should show as, in light; -1 for none.
        int tone;
        // The least share of the content's pixels that are not the background.
        double visible;
    };
    const Case cases[] = {
        {"a grey of 43", drawn(64, 48, [](int, int) { return grey(43); }), 43, 0},
        {"a grey of 128", drawn(64, 48, [](int, int) { return grey(128); }), 128, 0},
        {"a white logo on transparency", drawn(160, 120, disc(0xFFFFFFFFu)), -1, 0.9},
        {"a black logo on transparency", drawn(160, 120, disc(0xFF000000u)), -1, 0.9},
        {"a 3000 by 2 grey ramp", drawn(3000, 2, [](int x, int) { return grey(x * 255 / 2999); }),
         -1, 0.4},
        {"a 3000 by 2 rainbow", drawn(3000, 2, hue), -1, 0.6},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> png = encode(c.image);
        // The fitter is run separately to learn the alpha of each screen pixel, which the
        // converted picture no longer holds. finish() comes after read_png has passed it the rows.
        ScreenFitter fitter;
        ASSERT_EQ(read_png(png, fitter), "") << c.what;
        const ScreenImage fitted = fitter.finish();
        for (const Dither dither : {Dither::none, Dither::ordered, Dither::diffusion}) {
            SCOPED_TRACE(std::string(c.what) + ", dither " + std::to_string(int(dither)));
            const PngConversion picture = png_to_picture(png, std::nullopt, std::nullopt, dither);
            ASSERT_EQ(picture.error, "");
            const FourColours four = four_colours(picture.colours);
            double light = 0, content = 0, shown = 0, transparent = 0, stray = 0;
            for (int y = 0; y < screen_height; ++y)
                for (int x = 0; x < screen_width; ++x) {
                    const int value = read_pixel(picture.video, x, y);
                    const float alpha =
                        fitted[static_cast<std::size_t>(y * screen_width + x)].alpha;
                    if (y >= 192) {
                        ASSERT_EQ(value, 0) << "below the drawing area at x=" << x << ", y=" << y;
                    }
                    // Pixels with an alpha between 0 and 0.9 lie on soft edges and count as
                    // neither content nor empty.
                    if (alpha > 0.9f) {
                        ++content;
                        // Sums the light of the colour actually shown, not of the source, so the
                        // mean below is what the dithered area gives off as a whole.
                        light += luminance_of(four[static_cast<std::size_t>(value)]);
                        if (value != 0) ++shown;
                    } else if (alpha == 0.0f) {
                        ++transparent;
                        if (value != 0) ++stray;
                    }
                }
            // Also guards the divisions by `content` below.
            ASSERT_GT(content, 0);
            EXPECT_LE(stray, 0.02 * transparent) << "empty parts not in the background";
            EXPECT_GE(shown / content, c.visible)
                << "content lost against background " << picture.colours.background;
            // Without dithering a flat grey becomes one of four colours, so its tone can be far
            // off and is not checked. With dithering the mean light is turned back into an sRGB
            // level, and a grey of 43 must come out between 37 and 49.
            if (c.tone >= 0 && dither != Dither::none) {
                EXPECT_NEAR(srgb_of_channel(static_cast<float>(light / content)), c.tone, 6)
                    << "in " << picture.colours.palette << "/" << picture.colours.background;
            }
        }
    }
}

// Checks the chooser against a full search: for both images and each dither, all 32 pairs are
// forced in turn, and none may cost less than the pair that map_to_screen picked by itself.
TEST(Conversion, TheColoursChosenAreTheBestOfAllPairsForEachDither) {
    const auto channel = [](double v) {
        // Clamped before the cast, since converting a negative double to an unsigned type is
        // undefined. In the first image red at x = 199, y = 149 would be 220 - 199 - 49.7 = -28.7
        // and becomes 0.
        return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0));
    };
    struct Case {
        const char* what;
        TestPng image;
        // The pair the eye finds nearest once the dither blends, for
        // ordered and diffusion; nullopt where the table does not say.
        std::optional<ScreenColours> dithered_best;
    };
    const Case cases[] = {
        {"soft colours over a dark corner, something like a photograph",
         drawn(200, 150,
               [&](int x, int y) {
                   return 0xFF000000u | channel(220 - x - y / 3.0) << 16 | channel(60 + y) << 8 |
                          channel(x * 0.6 + 20);
               }),
         std::nullopt},
        // Scored on 2 by 2 blocks, a diffused pattern's grain made brown
        // on palette 1 look best (mean difference 17.4 after a blur of
        // one pixel); white under green, red and brown mixes to 10.9.
        {"a warm skin tone, lighter in the middle",
         drawn(320, 200,
               [&](int x, int y) {
                   const double from_middle = std::hypot(x - 160, y - 100);
                   return 0xFF000000u | channel(225 - 0.3 * from_middle) << 16 |
                          channel(180 - 0.5 * from_middle) << 8 | channel(150 - 0.6 * from_middle);
               }),
         ScreenColours{0, 15}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> png = encode(c.image);
        ScreenFitter fitter;
        ASSERT_EQ(read_png(png, fitter), "");
        const ScreenImage fitted = fitter.finish();
        for (const Dither dither : {Dither::none, Dither::ordered, Dither::diffusion}) {
            SCOPED_TRACE(std::string(c.what) + ", dither " + std::to_string(int(dither)));
            // The placement depends on the image's size, so it is asked for only after read_png
            // has run.
            const ScreenPlacement placement = fitter.placement();
            const MappedScreen chosen = map_to_screen(fitted, placement, dither);
            // The cost is measured on the mapped pixels, so it judges the result of the dither and
            // not only the four colours.
            const double cost = mapping_cost(fitted, placement, chosen.colours, chosen.values);
            if (c.dithered_best && dither != Dither::none) {
                EXPECT_EQ(chosen.colours, *c.dithered_best)
                    << "chose " << chosen.colours.palette << "/" << chosen.colours.background;
            }
            for (int p = 0; p < 2; ++p)
                for (int b = 0; b < 16; ++b) {
                    const MappedScreen given = map_to_screen(fitted, placement, dither, p, b);
                    EXPECT_LE(cost, mapping_cost(fitted, placement, {p, b}, given.values))
                        << p << "/" << b << " is better than " << chosen.colours.palette << "/"
                        << chosen.colours.background;
                    // Forcing the pair that was chosen must give the same pixels, so choosing
                    // freely and being given the colours may not take different paths.
                    if (ScreenColours{p, b} == chosen.colours) {
                        EXPECT_EQ(given.values, chosen.values);
                    }
                }
        }
    }
}

TEST(Conversion, LargePlainImagesDecodeAsLibpngDecodesThem) {
    // Large enough to be inflated whole and its filters undone by a wave
    // of threads (rows of seven parts), with content that makes libpng's
    // writer use every filter type.
    for (const int colour_type : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
        TestPng image;
        image.width = 3100;
        image.height = 350;
        image.colour_type = colour_type;
        const int channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : 4;
        std::uint32_t seed = 7;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                for (int c = 0; c < channels; ++c) {
                    seed = seed * 1103515245 + 12345;
                    // The slope differs by channel: channel 0 grows by x + 3y and channel 3 by 4x
                    // alone, before the division by 8. A mix-up of channels would therefore show.
                    const int smooth = (x * (c + 1) + y * (3 - c)) / 8;
                    // Grain of 0 to 8 is added in rows 100 to 299 only, so the image has both
                    // smooth and noisy stretches.
                    const int grain = y % 300 < 100 ? 0 : static_cast<int>((seed >> 16) % 9);
                    // Adds a jump of 128 in the 50 by 50 squares on the diagonal. The mask lets
                    // sums above 255 wrap round, which keeps each sample within a byte.
                    image.samples.push_back((smooth + grain + (x / 50 == y / 50 ? 128 : 0)) & 255);
                }
        const std::vector<std::uint8_t> png = encode(image);
        struct Rows final : PngRowSink {
            PngHeader header;
            std::vector<int> samples;
            int rows = 0;
            void begin(const PngHeader& h) override { header = h; }
            void row(int y, const std::uint8_t* pixels) override {
                // Rows must come once each and in order from 0, even when several threads undo the
                // filters.
                EXPECT_EQ(y, rows++);
                samples.insert(samples.end(), pixels, pixels + header.width * header.channels);
            }
        };
        // Data that libpng reads though it is not as an encoder leaves it:
        // a row more than the image has, a wrong closing checksum.
        std::vector<std::uint8_t> raw;
        // Raw PNG rows, each led by filter byte 0, which means unfiltered. The loop runs one row
        // past the image, and std::min repeats the last row there.
        for (int y = 0; y <= image.height; ++y) {
            raw.push_back(0);
            for (int i = 0; i < image.width * channels; ++i)
                raw.push_back(static_cast<std::uint8_t>(image.samples[static_cast<std::size_t>(
                    std::min(y, image.height - 1) * image.width * channels + i)]));
        }
        const auto made_of = [&](std::size_t rows_of_data, bool wrong_checksum) {
            // raw.size() divided by its row count is the size of one row with its filter byte: 1 +
            // 3100 * 3 = 9301 for RGB. Passing the image's height leaves the extra row out.
            const auto size = static_cast<uLong>(rows_of_data * (raw.size() / (image.height + 1)));
            // compressBound gives the most room ::compress can need; the call then sets the
            // variable to the true size, to which the buffer is cut.
            uLongf compressed_size = ::compressBound(size);
            std::vector<std::uint8_t> compressed(compressed_size);
            ::compress(compressed.data(), &compressed_size, raw.data(), size);
            compressed.resize(compressed_size);
            // A zlib stream ends with the Adler-32 of its data, so changing the last byte spoils
            // only that sum.
            if (wrong_checksum) compressed.back() ^= 1;
            std::vector<std::uint8_t> bytes = testing::png_start(
                static_cast<std::uint32_t>(image.width), static_cast<std::uint32_t>(image.height));
            // The colour type is at 8 (signature) + 8 (length and type) + 4 + 4 (width and height)
            // + 1 (depth) = 25. The CRC covers it and so must be computed anew.
            bytes[25] = static_cast<std::uint8_t>(colour_type);
            const std::size_t ihdr_crc = 8 + 8 + 13;
            // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from
            // offset 12.
            const std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0, bytes.data() + 12, 17));
            for (int i = 0; i < 4; ++i)
                bytes[ihdr_crc + static_cast<std::size_t>(i)] =
                    static_cast<std::uint8_t>(crc >> (24 - 8 * i));
            // The stream may be split between IDAT chunks at any byte, so pieces of 8192 also make
            // the reader join them. The last piece is shorter.
            for (std::size_t at = 0; at < compressed.size(); at += 8192)
                testing::put_png_chunk(
                    bytes, "IDAT",
                    std::vector<std::uint8_t>(
                        compressed.begin() + static_cast<std::ptrdiff_t>(at),
                        compressed.begin() +
                            static_cast<std::ptrdiff_t>(std::min(compressed.size(), at + 8192))));
            testing::put_png_chunk(bytes, "IEND", {});
            return bytes;
        };
        const std::vector<std::uint8_t> a_row_more =
            made_of(static_cast<std::size_t>(image.height) + 1, false);
        const std::vector<std::uint8_t> wrong_checksum =
            made_of(static_cast<std::size_t>(image.height), true);
        const std::pair<const std::vector<std::uint8_t>*, const char*> readable[] = {
            {&png, "as written"}, {&a_row_more, "a row more"}, {&wrong_checksum, "wrong sum"}};

        // Damage is found as it is when libpng reads.
        std::vector<std::uint8_t> flipped = png;
        flipped[png.size() / 2] ^= 0x40;
        std::vector<std::uint8_t> cut(png.begin(),
                                      png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
        // A compressed stream whose header asks for what PNG has not (a
        // larger window, a preset dictionary), though what follows it
        // would inflate.
        const auto with_stream_header = [&png](std::uint8_t method, std::uint8_t flags) {
            std::vector<std::uint8_t> bytes = png;
            std::size_t at = 8;
            // Walks from chunk to chunk until the first IDAT. The file must have one, since the
            // loop has no other end.
            while (!std::equal(bytes.begin() + std::ptrdiff_t(at + 4),
                               bytes.begin() + std::ptrdiff_t(at + 8), "IDAT"))
                at += 12 + (std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                            std::size_t{bytes[at + 2]} << 8 | bytes[at + 3]);
            const std::size_t length = std::size_t{bytes[at]} << 24 |
                                       std::size_t{bytes[at + 1]} << 16 |
                                       std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
            // The data of the first IDAT starts at + 8, and its first two bytes are the header of
            // the zlib stream.
            bytes[at + 8] = method;
            bytes[at + 9] = flags;
            // The CRC is made right again, so that only the stream header can be the reason for
            // the refusal.
            const auto crc =
                static_cast<std::uint32_t>(::crc32(0, bytes.data() + at + 4, uInt(length + 4)));
            for (int i = 0; i < 4; ++i)
                bytes[at + 8 + length + std::size_t(i)] =
                    static_cast<std::uint8_t>(crc >> (24 - 8 * i));
            return bytes;
        };
        // The high half of 0x88 asks for a window of 2^(8 + 8) bytes, 64 KB, where 32 KB is the
        // limit. In 0xBB below, bit 0x20 asks for a preset dictionary. Both headers still pass
        // zlib's test of being a multiple of 31: 0x881C is 31 * 1124 and 0x78BB is 31 * 997.
        const std::vector<std::uint8_t> wide_window = with_stream_header(0x88, 0x1C);
        const std::vector<std::uint8_t> dictionary = with_stream_header(0x78, 0xBB);
        const std::pair<const std::vector<std::uint8_t>*, const char*> broken[] = {
            {&flipped, "the PNG file is damaged"},
            {&cut, "the PNG file ends early"},
            {&wide_window, "the PNG file is damaged"},
            {&dictionary, "the PNG file is damaged"}};

        // Inflated whole (by libdeflate, where the program has it) and
        // in pieces through zlib.
        for (const PngInflation inflation : {PngInflation::whole, PngInflation::streamed}) {
            const int mode = static_cast<int>(inflation);
            for (const auto& [bytes, what] : readable) {
                Rows rows;
                ASSERT_EQ(read_png(*bytes, rows, inflation), "") << what << ", mode " << mode;
                EXPECT_EQ(rows.header.channels, channels);
                ASSERT_EQ(rows.samples.size(), image.samples.size()) << what;
                EXPECT_TRUE(rows.samples == image.samples)
                    << "colour type " << colour_type << ", " << what << ", mode " << mode;
            }
            for (const auto& [bytes, words] : broken) {
                // Rows may already have reached the sink when the damage is found, so only the
                // message is checked.
                Rows partial;
                EXPECT_NE(read_png(*bytes, partial, inflation).find(words), std::string::npos)
                    << words << ", mode " << mode;
            }
        }
    }
}

// The image is a single pixel, so a reader that stops when it has its last row never meets the
// missing end of the file.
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
    // The same must hold for a file, which is read in pieces as it is decoded.
    const PngConversion picture = png_file_to_picture(path, 0, 0, Dither::none);
    std::filesystem::remove(path);
    EXPECT_EQ(picture.error, "");
}

TEST(Conversion, ThumbnailsAreFourToThreeAndSharpFromTwiceTheScreen) {
    // The left half green, the right half red (palette 0), a brown line
    // one pixel wide down the left half.
    VideoMemory video{};
    fill_box(video, 0, 0, 159, 199, 1);
    fill_box(video, 160, 0, 319, 199, 2);
    draw_line(video, 100, 0, 100, 199, 3);
    struct Case {
        int size;
        int width, height;
        int line_width;  // in every row; 0 where it is smoothed
    };
    const Case cases[] = {
        {1, 1, 1, 0},
        {5, 5, 4, 0},
        {128, 128, 96, 0},
        {512, 512, 384, 0},
        {640, 640, 480, 2},
        {1024, 960, 720, 3},
        {4096, 4160 - 320, 2880, 12},
    };
    for (const Case& c : cases) {
        Collected thumbnail;
        ASSERT_EQ(read_png(picture_thumbnail(video, {0, 0}, c.size), thumbnail), "");
        EXPECT_EQ(thumbnail.header.width, c.width) << c.size;
        EXPECT_EQ(thumbnail.header.height, c.height) << c.size;
        // In the smallest thumbnail a single pixel mixes both halves, so the pure corner colours
        // are checked only from 128 up.
        if (c.size >= 128) {
            EXPECT_EQ(thumbnail.pixels.front(), 0x00AA00u) << c.size;
            EXPECT_EQ(thumbnail.pixels.back(), 0xAA0000u) << c.size;
        }
        if (c.line_width == 0) continue;
        for (int y = 0; y < c.height; ++y) {
            const auto row = thumbnail.pixels.begin() + y * c.width;
            ASSERT_EQ(std::count(row, row + c.width, 0xAA5500u), c.line_width)
                << c.size << ", row " << y;
            // The pixels beside the line must be exactly green or red, so a blended edge fails
            // even if the line has the right width.
            ASSERT_EQ(std::count(row, row + c.width, 0x00AA00u) +
                          std::count(row, row + c.width, 0xAA0000u),
                      c.width - c.line_width)
                << c.size << ", row " << y << ": a colour the screen does not show";
        }
    }
    // Smoothed, an odd width's middle pixel is half of each, in light.
    Collected three;
    // Filling the left half again removes the brown line, so the middle pixel mixes only green and
    // red.
    fill_box(video, 0, 0, 159, 199, 1);
    ASSERT_EQ(read_png(picture_thumbnail(video, {0, 0}, 3), three), "");
    // The middle of three pixels covers columns 106.7 to 213.3, with the seam at 160 in its
    // centre. 0xAA is about 0.402 in linear light; half of that, 0.201, is 124 or 0x7C in sRGB.
    // Averaging the stored bytes instead would give 0x55.
    EXPECT_EQ(three.pixels[1], 0x7C7C00u);
}

}  // namespace
}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
// The encoder of builds without libpng, read back by libpng itself.
#include "platform/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>

namespace zadiriz {
namespace {

// Encodes indexed frames, has libpng decode the bytes from memory and compares size, palette,
// pixel shape and pixels with what went in. decode owns everything that has a destructor and
// passes it by reference to decode_into, which makes the libpng calls. Bytes reach libpng through
// read_from_memory. An error goes through record_error, which stores the message in Decoded and
// jumps back into decode_into, so a failed decode comes back as ok == false with its text.
struct Decoded {
    bool ok = false;
    std::string error;
    int width = 0, height = 0, bit_depth = 0, colour_type = 0;
    std::vector<std::uint32_t> palette;
    png_uint_32 per_unit_x = 0, per_unit_y = 0;
    // Stays -1 when the file has no pHYs chunk, which the test can tell from
    // PNG_RESOLUTION_UNKNOWN, that is 0.
    int unit = -1;
    // One palette index a byte, row after row without padding.
    std::vector<std::uint8_t> pixels;
};

// The bytes are borrowed and must outlive the reading; `at` is the offset of the next byte to hand
// out.
struct Reader {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    // libpng expects the full length or no return at all. png_error does not return, so the copy
    // below stays within the vector.
    if (reader->at + length > reader->bytes->size()) png_error(png, "read past the end");
    std::memcpy(out, reader->bytes->data() + reader->at, length);
    reader->at += length;
}

// libpng requires that an error handler never returns, hence the jump. The error pointer is the
// string given to png_create_read_struct.
void record_error(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

// Plain data only between setjmp and the longjmp of a libpng error.
bool decode_into(Reader& reader, Decoded& out, std::vector<png_bytep>& rows) {
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &out.error, record_error, nullptr);
    png_infop info = png_create_info_struct(png);
    // Zero on the first pass, nonzero when record_error jumps here. `png` and `info` are set
    // before this point and not changed until they are destroyed, so they are still valid for the
    // clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, read_from_memory);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.bit_depth = png_get_bit_depth(png, info);
    out.colour_type = png_get_color_type(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    // The colours belong to libpng, so they are copied before the structs are destroyed, packed as
    // 0xRRGGBB to compare with frame.palette.
    if (png_get_PLTE(png, info, &colours, &count))
        for (int i = 0; i < count; ++i)
            out.palette.push_back(static_cast<std::uint32_t>(
                colours[i].red << 16 | colours[i].green << 8 | colours[i].blue));
    png_get_pHYs(png, info, &out.per_unit_x, &out.per_unit_y, &out.unit);
    out.pixels.resize(static_cast<std::size_t>(out.width * out.height));
    rows.resize(static_cast<std::size_t>(out.height));
    // The row pointers lead into out.pixels, which must not be resized from here on.
    for (int y = 0; y < out.height; ++y)
        rows[static_cast<std::size_t>(y)] = out.pixels.data() + y * out.width;
    png_read_image(png, rows.data());
    // Reads on to the end of the file, so a fault after the last row fails the decode too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Decoded decode(const std::vector<std::uint8_t>& bytes) {
    Decoded out;
    Reader reader{&bytes};
    std::vector<png_bytep> rows;
    out.ok = decode_into(reader, out, rows);
    return out;
}

// Every pixel is below `colours` and so a valid index: with 4 colours, x = 5 and y = 1 give (35 +
// 3 + 1) % 4 = 3. The mask keeps palette entries to 24 bits, as the sixteenth, 0x10305F0, becomes
// 0x0305F0.
IndexedFrame patterned_frame(int width, int height, int colours) {
    IndexedFrame frame;
    frame.width = width;
    frame.height = height;
    for (int i = 0; i < colours; ++i)
        frame.palette.push_back(static_cast<std::uint32_t>(0x10305F * (i + 1)) & 0xFFFFFF);
    frame.pixels.resize(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.pixels[static_cast<std::size_t>(y * width + x)] =
                static_cast<std::uint8_t>((x * 7 + y * 3 + x / 5) % colours);
    return frame;
}

TEST(PngEncoder, LibpngReadsBackEveryPixel) {
    // One pixel; the graphics and text screens; 256 by 255, whose filtered
    // rows fill exactly one stored block; one byte more than that.
    const struct {
        // Each row carries a filter byte: 257 * 255 = 65535 bytes, the most a stored block holds,
        // and 65536 for the row of 65535 pixels.
        int width, height, colours, pixel_width, pixel_height;
    } cases[] = {
        {1, 1, 1, 1, 1},     {320, 200, 4, 5, 6}, {640, 200, 16, 5, 12},
        {256, 255, 4, 5, 6}, {65535, 1, 2, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        IndexedFrame frame = patterned_frame(c.width, c.height, c.colours);
        frame.pixel_width = c.pixel_width;
        frame.pixel_height = c.pixel_height;
        const Decoded png = decode(encode_indexed_png(frame));
        ASSERT_TRUE(png.ok) << png.error;
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        EXPECT_EQ(png.bit_depth, 8);
        EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(png.palette, frame.palette);
        // Density is the inverse of pixel size, so the two swap: pixels 5 wide and 6 high are 6 to
        // the unit across and 5 down, 30 either way.
        EXPECT_EQ(png.per_unit_x, static_cast<png_uint_32>(c.pixel_height));
        EXPECT_EQ(png.per_unit_y, static_cast<png_uint_32>(c.pixel_width));
        EXPECT_EQ(png.unit, PNG_RESOLUTION_UNKNOWN);
        for (std::size_t i = 0; i < frame.pixels.size(); ++i)
            if (png.pixels[i] != frame.pixels[i]) {
                ADD_FAILURE() << "first pixel that differs: x="
                              << i % static_cast<std::size_t>(c.width)
                              << " y=" << i / static_cast<std::size_t>(c.width);
                break;
            }
    }
}

// A screen is mostly runs and rows like the one above: the file is small,
// as libpng's is (a few hundred bytes), where stored blocks made 64 KB.
TEST(PngEncoder, AScreenIsCompressed) {
    IndexedFrame frame = patterned_frame(320, 200, 4);
    // Only columns 0 to 40 of rows 100 to 199 keep the pattern, 4100 of 64000 pixels; the rest is
    // one long run of index 0.
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        if (i % 320 > 40 || i / 320 < 100) frame.pixels[i] = 0;
    const std::vector<std::uint8_t> bytes = encode_indexed_png(frame);
    EXPECT_LT(bytes.size(), 2000u);
    // A small file proves little by itself, so the pixels must also come back unchanged.
    const Decoded png = decode(bytes);
    ASSERT_TRUE(png.ok) << png.error;
    EXPECT_EQ(png.pixels, frame.pixels);
}

}  // namespace
}  // namespace zadiriz

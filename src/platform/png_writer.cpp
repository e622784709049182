#include "platform/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zadiriz {

namespace {

// Kept apart from the C++ objects of the caller: libpng reports errors by
// longjmp, which must not cross anything with a destructor.
bool write_png_stream(std::FILE* file, const IndexedFrame& frame, const png_color* colours,
                      int colour_count, png_const_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, colour_count);
    // Pixels per unit across and down: a pixel 5 wide and 6 tall is 6 to 5.
    png_set_pHYs(png, info, static_cast<png_uint_32>(frame.pixel_height),
                 static_cast<png_uint_32>(frame.pixel_width), PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_indexed_png(const std::filesystem::path& path, const IndexedFrame& frame,
                       std::string& error) {
    std::vector<png_color> colours(frame.palette.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i].red = static_cast<png_byte>(frame.palette[i] >> 16);
        colours[i].green = static_cast<png_byte>(frame.palette[i] >> 8);
        colours[i].blue = static_cast<png_byte>(frame.palette[i]);
    }
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y)
        rows[static_cast<std::size_t>(y)] = frame.pixels.data() + y * frame.width;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = write_png_stream(file, frame, colours.data(),
                                          static_cast<int>(colours.size()), rows.data());
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        error = written ? std::strerror(errno) : "cannot write the PNG data";
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return false;
    }
    return true;
}

}  // namespace zadiriz

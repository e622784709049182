// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/png_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>

#include "platform/file_replacing.h"

namespace zadiriz {

namespace {

// Encodes a picture as PNG bytes through libpng, and can save a frame that way to a path.
// encode_png fills a WriteState with the colours and a pointer to each row; write_png then drives
// libpng, whose output append_bytes collects in the same state. The row pointers and chunk data
// still belong to the picture, which must stay unchanged until write_png returns.
// write_indexed_png hands over to the file writer only after the encoding has succeeded.
struct WriteState {
    std::vector<std::uint8_t> bytes;
    std::vector<png_color> colours;
    std::vector<png_unknown_chunk> chunks;
    std::vector<png_const_bytep> rows;
};

void append_bytes(png_structp png, png_bytep data, png_size_t count) {
    auto& bytes = static_cast<WriteState*>(png_get_io_ptr(png))->bytes;
    bytes.insert(bytes.end(), data, data + count);
}

void flush_nothing(png_structp) {}

// Everything that libpng may leave by longjmp lives in `state`.
bool write_png(WriteState& state, const PngPicture& picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A later libpng error jumps back here with a nonzero value, so this must stand before the
    // calls that set up and write the image.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &state, append_bytes, flush_nothing);
    const bool indexed = !state.colours.empty();
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed)
        png_set_PLTE(png, info, state.colours.data(), static_cast<int>(state.colours.size()));
    // Pixels per unit across and down: a pixel 5 wide and 6 tall is 6 to 5.
    png_set_pHYs(png, info, static_cast<png_uint_32>(picture.pixel_height),
                 static_cast<png_uint_32>(picture.pixel_width), PNG_RESOLUTION_UNKNOWN);
    std::vector<png_unknown_chunk>& chunks = state.chunks;
    for (const PngChunk& chunk : picture.private_chunks) {
        png_unknown_chunk unknown{};
        // At most four letters are copied; the zeroed rest of the name keeps it terminated.
        std::copy_n(chunk.name.begin(), std::min<std::size_t>(chunk.name.size(), 4), unknown.name);
        unknown.data = const_cast<png_bytep>(chunk.data.data());
        unknown.size = chunk.data.size();
        unknown.location = PNG_HAVE_PLTE;
        chunks.push_back(unknown);
        // Without this, libpng leaves out an unknown chunk whose fourth letter is upper case.
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, unknown.name, 1);
    }
    // Handed over after the loop, once the vector has stopped growing and its address is settled.
    if (!chunks.empty())
        png_set_unknown_chunks(png, info, chunks.data(), static_cast<int>(chunks.size()));
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(state.rows.data()));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const PngPicture& picture) {
    WriteState state;
    for (const std::uint32_t colour : picture.palette)
        state.colours.push_back({static_cast<png_byte>(colour >> 16),
                                 static_cast<png_byte>(colour >> 8),
                                 static_cast<png_byte>(colour)});
    // A row 320 pixels wide takes 320 bytes when indexed and 960 as RGB.
    const std::size_t row_bytes =
        static_cast<std::size_t>(picture.width) * (picture.palette.empty() ? 3 : 1);
    for (int y = 0; y < picture.height; ++y)
        state.rows.push_back(picture.pixels.data() + row_bytes * static_cast<std::size_t>(y));
    // Only a first guess at the compressed size; the vector still grows if more is needed.
    state.bytes.reserve(row_bytes * static_cast<std::size_t>(picture.height) / 4 + 1024);
    // Bytes collected before an error are dropped, so a caller never gets part of a file.
    if (!write_png(state, picture)) return {};
    return std::move(state.bytes);
}

bool write_indexed_png(const std::filesystem::path& path, const IndexedFrame& frame,
                       std::string& error) {
    PngPicture picture;
    picture.width = frame.width;
    picture.height = frame.height;
    picture.palette = frame.palette;
    picture.pixels = frame.pixels;
    picture.pixel_width = frame.pixel_width;
    picture.pixel_height = frame.pixel_height;
    const std::vector<std::uint8_t> bytes = encode_png(picture);
    if (bytes.empty()) {
        error = "cannot write the PNG data";
        return false;
    }
    // An empty reason means success, so a good write also clears any text `error` held before.
    error = write_output_file(path, bytes);
    return error.empty();
}

}  // namespace zadiriz

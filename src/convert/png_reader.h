// SPDX-License-Identifier: GPL-2.0-or-later
// Reads any PNG that libpng understands (every size up to a limit, colour
// type and bit depth) as rows of 8-bit RGB or RGBA, handing each row on as it is
// decoded so that a large image never sits in memory whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zadiriz {

// Larger images are refused before any pixel is decoded: reading one would
// take seconds and, interlaced, gigabytes.
inline constexpr long long max_png_pixels = 100'000'000;
inline constexpr int max_png_side = 65535;
// An interlaced image is gathered whole before it is passed on.
inline constexpr long long max_interlaced_png_pixels = 25'000'000;
// A large plain image's data is inflated at once, where it can be, when
// that comes to no more than this (as much as the largest interlaced one).
inline constexpr std::size_t max_whole_inflated_png_bytes = 100'000'000;

// How the data of a large plain image (8-bit RGB or RGBA, not interlaced)
// is inflated: whole where the program has libdeflate and the image is not
// too large for it, the fastest; or in pieces through zlib as it is read.
// Every other image goes through libpng and zlib. The pixels are the same.
enum class PngInflation { whole, streamed };

struct PngHeader {
    int width = 0;
    int height = 0;
    // Width over height of one pixel, from the pHYs chunk; 1 without one or
    // when the chunk's shape is beyond belief (more than 8 to 1).
    double pixel_aspect = 1.0;
    // 3 when every pixel is opaque (R, G, B), 4 with alpha (R, G, B, A),
    // 1 when the rows come as indices.
    int channels = 4;
    // An indexed image's palette as 0xRRGGBB, and whether any entry of it
    // is not wholly opaque; empty for other images.
    std::vector<std::uint32_t> palette;
    bool palette_has_transparency = false;
    // Ancillary private chunks found before the image data (at most 8, of
    // at most 4096 bytes each), by name.
    struct Chunk {
        std::string name;
        std::vector<std::uint8_t> data;
    };
    std::vector<Chunk> private_chunks;
};

class PngRowSink {
  public:
    virtual ~PngRowSink() = default;
    // Called once for an indexed image, before begin(): whether its rows are
    // to come as indices, one byte a pixel, rather than as colours.
    virtual bool wants_indices(const PngHeader&) { return false; }
    // Called once, before the first row.
    virtual void begin(const PngHeader& header) = 0;
    // Called for every row, top to bottom: header.width pixels of R, G, B
    // and, with 4 channels, A (straight, not premultiplied), 8 bits each;
    // or of one index each.
    virtual void row(int y, const std::uint8_t* pixels) = 0;
    // The sink that does the work for this one, to be given the rows when
    // they are decoded on other threads and the caller's would only wait:
    // a sink that hands rows on to a thread of its own gives the one it
    // hands them to.
    virtual PngRowSink& worker() { return *this; }
};

// Decodes `bytes` into `sink`, reading no further than the last row needs:
// what follows it (the rest of the compressed data, later chunks) is not
// read or checked. Returns an empty text on success, else one line saying
// what is wrong with the file; the sink may then have seen some rows.
std::string read_png(std::span<const std::uint8_t> bytes, PngRowSink& sink,
                     PngInflation inflation = PngInflation::whole);
// The same, reading the open file `fd` as far as the end of the image
// (whatever follows is not read); a failure to read is "cannot read: ...".
std::string read_png_file(int fd, PngRowSink& sink, PngInflation inflation = PngInflation::whole);

}  // namespace zadiriz

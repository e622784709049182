// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/png_encoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zadiriz {

namespace {

// Builds a whole PNG in one growing byte vector, without a compression library. encode_indexed_png
// puts down the signature and then the chunks in the order the format asks for: size and colour
// type, palette, pixel shape, image rows, end mark. Each chunk's body is gathered in full first,
// because put_chunk writes the length ahead of the data and ends with a checksum worked out
// through crc_table. The rows pass through zlib_stored, which gives them the framing that a PNG
// reader expects but leaves their size almost as it was.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Eight steps, one for each bit of the index, so that put_chunk can take in a whole byte
        // with one look-up.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Highest byte first, as PNG and the zlib checksum both want: 640 (0x280) goes out as 0, 0, 2,
    // 128.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type,
               const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted only
    // after the length is out.
    const std::size_t crc_from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = crc_from; i < out.size(); ++i)
        crc = crc_table[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    put_u32(out, crc ^ 0xFFFFFFFFu);
}

// A zlib stream of stored deflate blocks (each at most 65535 bytes).
std::vector<std::uint8_t> zlib_stored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> out = {0x78, 0x01};
    constexpr std::size_t max_block = 65535;
    std::size_t at = 0;
    // The body runs at least once, so that empty input still gives a final block, of length 0, to
    // end the stream.
    do {
        // A frame of 640 by 200 makes 641 * 200 = 128200 bytes, which go out as blocks of 65535
        // and 62665; only the second is marked last.
        const std::size_t length = std::min(max_block, raw.size() - at);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The format wants the length again with its bits inverted, low byte first as above: 65535
        // is written FF FF 00 00.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    // Adler-32 over the raw bytes alone, not the block headers. The single byte 1 gives a = 2 and
    // b = 2, stored as 0x00020002.
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put_u32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encode_indexed_png(const IndexedFrame& frame) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    put_u32(header, static_cast<std::uint32_t>(frame.width));
    put_u32(header, static_cast<std::uint32_t>(frame.height));
    // 8 bits an index, colour type 3 (palette), deflate, adaptive filters,
    // no interlace.
    header.insert(header.end(), {8, 3, 0, 0, 0});
    put_chunk(png, "IHDR", header);

    std::vector<std::uint8_t> palette;
    for (const std::uint32_t colour : frame.palette)
        palette.insert(palette.end(),
                       {static_cast<std::uint8_t>(colour >> 16),
                        static_cast<std::uint8_t>(colour >> 8), static_cast<std::uint8_t>(colour)});
    put_chunk(png, "PLTE", palette);

    // Pixels per unit across and down: a pixel 5 wide and 6 tall is 6 to 5.
    std::vector<std::uint8_t> shape;
    put_u32(shape, static_cast<std::uint32_t>(frame.pixel_height));
    put_u32(shape, static_cast<std::uint32_t>(frame.pixel_width));
    // Unit 0 is "unknown", so the two numbers count only as a ratio.
    shape.push_back(0);
    put_chunk(png, "pHYs", shape);

    std::vector<std::uint8_t> rows;
    const auto width = static_cast<std::size_t>(frame.width);
    // One byte more than the width for each row, for the filter type in front of it.
    rows.reserve((width + 1) * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        rows.push_back(0);  // no filter
        // Rows lie end to end in the frame, so it must hold at least width * height indexes.
        const auto start =
            frame.pixels.begin() + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(y));
        rows.insert(rows.end(), start, start + static_cast<std::ptrdiff_t>(width));
    }
    put_chunk(png, "IDAT", zlib_stored(rows));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace zadiriz

// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/png_encoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace zadiriz {

namespace {

// Turns an indexed frame into the bytes of a PNG held in memory. encode_indexed_png builds the
// data of each chunk in a vector of its own and hands it to put_chunk, which frames it with a
// length, a type and a checksum. The pixel rows pass through zlib_compressed first; it looks for
// repeated runs and sends matches and single bytes through one BitWriter into the compressed
// stream. PNG fixes the order of the chunks: header first, palette before image data, end chunk
// last. The frame is not checked here, so its pixels must hold at least width times height bytes.
constexpr std::array<std::uint32_t, 256> crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        // Each step shifts out the lowest bit and folds in the polynomial when that bit was 1. For
        // n = 128, seven plain shifts leave 1, and the eighth makes the entry 0xEDB88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    // Most significant byte first, as PNG and the zlib checksum need it: 258 goes out as 0, 0, 1,
    // 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(std::vector<std::uint8_t>& out, std::string_view type,
               const std::vector<std::uint8_t>& data) {
    put_u32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length.
    const std::size_t crc_from = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = crc_from; i < out.size(); ++i)
        crc = crc_table[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    put_u32(out, crc ^ 0xFFFFFFFFu);
}

// Deflate's bits, first bit first; Huffman codes go most significant bit
// first, so they are reversed on the way in.
class BitWriter {
  public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void put(std::uint32_t value, int count) {
        // Fewer than 8 bits are pending on entry, so up to 24 more fit. `value` must have no bits
        // above `count`, or they would spill into whatever is put next.
        bits_ |= value << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(bits_));
            bits_ >>= 8;
            filled_ -= 8;
        }
    }
    void put_code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        // Bit i moves to place length - 1 - i: the five-bit code 00011 becomes 11000.
        for (int i = 0; i < length; ++i) reversed |= (code >> i & 1) << (length - 1 - i);
        put(reversed, length);
    }
    void flush() {
        // The unused high bits of the last byte stay 0, and the checksum that follows can start on
        // a whole byte.
        if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(bits_));
        bits_ = 0;
        filled_ = 0;
    }

  private:
    std::vector<std::uint8_t>& out_;
    std::uint32_t bits_ = 0;
    int filled_ = 0;
};

// A symbol of deflate's fixed literal and length code.
void put_fixed_symbol(BitWriter& bits, int symbol) {
    const auto code = static_cast<std::uint32_t>(symbol);
    // The four ranges have codes of 8, 9, 7 and 8 bits. Symbol 65 becomes 0x71 in 8 bits; symbol
    // 256, the end of the block, becomes seven 0 bits.
    if (symbol < 144)
        bits.put_code(0x30 + code, 8);
    else if (symbol < 256)
        bits.put_code(0x190 + code - 144, 9);
    else if (symbol < 280)
        bits.put_code(code - 256, 7);
    else
        bits.put_code(0xC0 + code - 280, 8);
}

// Entry i belongs to symbol 257 + i, and length_extra gives the number of bits that add to its
// base. Length 258 has an entry of its own, without extra bits.
constexpr std::array<int, 29> length_base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> length_extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distance_base = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> distance_extra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The entry of a table of bases that `value` falls in.
template <std::size_t n>
std::size_t base_index(const std::array<int, n>& bases, int value) {
    // Searching down from the end finds the largest base not above `value`. The value must be at
    // least the first base, or the index would run below 0.
    std::size_t i = n - 1;
    while (bases[i] > value) --i;
    return i;
}

// Length 20 at distance 321 falls in length entry 12 (base 19): symbol 269, then 1 in two bits.
// The distance falls in entry 16 (base 257): code 16, then 64 in seven bits.
void put_match(BitWriter& bits, int length, int distance) {
    const std::size_t l = base_index(length_base, length);
    put_fixed_symbol(bits, 257 + static_cast<int>(l));
    bits.put(static_cast<std::uint32_t>(length - length_base[l]), length_extra[l]);
    const std::size_t d = base_index(distance_base, distance);
    bits.put_code(static_cast<std::uint32_t>(d), 5);
    bits.put(static_cast<std::uint32_t>(distance - distance_base[d]), distance_extra[d]);
}

// A zlib stream of one deflate block in the fixed codes, each run found
// again from a chain of earlier places with the same three bytes (a screen
// is mostly runs and rows like the one above: 64 KB become a few hundred
// bytes).
std::vector<std::uint8_t> zlib_compressed(const std::vector<std::uint8_t>& raw) {
    constexpr int window = 32768;
    constexpr int max_length = 258;
    // Bounds the time spent on input where many places share a hash, at the price of sometimes
    // missing a longer match.
    constexpr int longest_chain = 64;
    constexpr std::uint32_t hash_bits = 15;
    std::vector<std::uint8_t> out = {0x78, 0x01};
    BitWriter bits(out);
    bits.put(1, 1);  // the last block
    bits.put(1, 2);  // fixed codes
    const auto size = static_cast<int>(raw.size());
    // `head` holds the latest place for each hash and `previous` links a place to the one before
    // it; -1 ends the chain.
    std::vector<int> head(std::size_t{1} << hash_bits, -1);
    std::vector<int> previous(static_cast<std::size_t>(size), -1);
    const auto hash_at = [&](int at) {
        const auto i = static_cast<std::size_t>(at);
        // Different bytes can share a hash, so a candidate is only a hint and its bytes are
        // compared afterwards. Reads three bytes, so callers make sure that at + 2 is inside the
        // input.
        return ((std::uint32_t{raw[i]} << 10) ^ (std::uint32_t{raw[i + 1]} << 5) ^ raw[i + 2]) &
               ((1u << hash_bits) - 1);
    };
    const auto remember = [&](int at) {
        if (at + 2 >= size) return;
        const std::uint32_t hash = hash_at(at);
        previous[static_cast<std::size_t>(at)] = head[hash];
        head[hash] = at;
    };
    int at = 0;
    while (at < size) {
        int best_length = 0;
        int best_distance = 0;
        if (at + 2 < size) {
            const int most = std::min(max_length, size - at);
            int candidate = head[hash_at(at)];
            for (int chain = 0; candidate >= 0 && at - candidate <= window && chain < longest_chain;
                 ++chain, candidate = previous[static_cast<std::size_t>(candidate)]) {
                int length = 0;
                // The candidate may overlap the bytes being matched. Ten equal bytes become one
                // literal and then a match of length 9 at distance 1.
                while (length < most && raw[static_cast<std::size_t>(candidate + length)] ==
                                            raw[static_cast<std::size_t>(at + length)])
                    ++length;
                // Strictly longer only: the chain runs from near to far, so the nearest of equal
                // matches is kept.
                if (length > best_length) {
                    best_length = length;
                    best_distance = at - candidate;
                    if (length == most) break;
                }
            }
        }
        if (best_length >= 3) {
            put_match(bits, best_length, best_distance);
            // Places inside the match are remembered too, so that a later match can begin in the
            // middle of this one.
            for (int i = 0; i < best_length; ++i) remember(at + i);
            at += best_length;
        } else {
            put_fixed_symbol(bits, raw[static_cast<std::size_t>(at)]);
            remember(at);
            ++at;
        }
    }
    put_fixed_symbol(bits, 256);
    bits.flush();
    // Adler-32 of the uncompressed bytes, not of the deflate output; empty input gives 1.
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
    // Unit 0 means unknown, so the two numbers give only a ratio.
    shape.push_back(0);
    put_chunk(png, "pHYs", shape);

    std::vector<std::uint8_t> rows;
    const auto width = static_cast<std::size_t>(frame.width);
    rows.reserve((width + 1) * static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        // Each row starts with its filter byte, hence width + 1 in the reserve above.
        rows.push_back(0);  // no filter
        const auto start =
            frame.pixels.begin() + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(y));
        rows.insert(rows.end(), start, start + static_cast<std::ptrdiff_t>(width));
    }
    put_chunk(png, "IDAT", zlib_compressed(rows));
    put_chunk(png, "IEND", {});
    return png;
}

}  // namespace zadiriz

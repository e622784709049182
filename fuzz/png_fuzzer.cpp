// SPDX-License-Identifier: GPL-2.0-or-later
// A PNG converted into a picture as --convert does, in colours and a way of
// dithering that the input's checksum picks, then the picture back to PNG
// and that read again: it must give the same drawing, and every way of
// dithering the same verdict on the file.
//
// The search for the best colours is left out: it dithers the whole screen
// in each of the 32 pairs, which under the sanitizers and the fuzzer's
// tracing takes seconds an input, and what it works on is the decoded,
// fitted image, whatever the file held.
//
// Bytes mutated at random almost never pass a chunk's checksum or inflate,
// so libpng refuses them before any pixel is decoded. Under libFuzzer the
// mutator below works on the file's structure instead: it changes one
// chunk's data, the image data as it is before compression, or the chunks
// there are, and writes every checksum anew; the inputs it makes are real
// PNG files, and the seed corpus replays them in the ordinary tests.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "convert/png_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t big_endian(const std::uint8_t* at) {
    return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 |
           at[3];
}

// An interlaced image is gathered whole, four bytes a pixel, by each of the
// four conversions: beyond a million pixels one input costs hundreds of
// megabytes under the sanitizers and reaches nothing a smaller one does not.
// Those the reader refuses from their header alone still run.
constexpr long long max_gathered_pixels = 1 << 20;

bool too_large_to_gather(std::span<const std::uint8_t> png) {
    if (png.size() < 29 || std::memcmp(png.data(), png_signature, 8) != 0 ||
        std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return false;
    const long long width = big_endian(png.data() + 16);
    const long long height = big_endian(png.data() + 20);
    const bool interlaced = png[28] != 0;
    const bool refused_at_once = width > zadiriz::max_png_side || height > zadiriz::max_png_side ||
                                 width * height > zadiriz::max_interlaced_png_pixels;
    return interlaced && !refused_at_once && width * height > max_gathered_pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zadiriz;
    const std::span<const std::uint8_t> png(data, size);
    if (too_large_to_gather(png)) return 0;
    const auto pick = static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(size)));
    const int palette = static_cast<int>(pick & 1);
    const int background = static_cast<int>(pick >> 1 & 15);
    const Dither dither = (pick >> 5) % 2 == 0 ? Dither::diffusion : Dither::ordered;
    const PngConversion converted = png_to_picture(png, palette, background, dither);
    const PngConversion plain = png_to_picture(png, palette, background, Dither::none);
    if (plain.error != converted.error) std::abort();
    if (!converted.error.empty()) return 0;
    if (converted.colours.palette != palette || converted.colours.background != background)
        std::abort();
    const PngConversion again = png_to_picture(
        picture_to_png(converted.video, converted.colours, 0), palette, background, Dither::none);
    if (!again.error.empty() || again.video != converted.video) std::abort();
    return 0;
}

#ifdef ZADIRIZ_LIBFUZZER
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks of a PNG file, checksums not looked at; none when the bytes
// are not laid out as a signature and whole chunks.
std::optional<std::vector<Chunk>> chunks_of(std::span<const std::uint8_t> file) {
    if (file.size() < 8 || std::memcmp(file.data(), png_signature, 8) != 0) return std::nullopt;
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at < file.size()) {
        if (file.size() - at < 12) return std::nullopt;
        const std::uint32_t length = big_endian(file.data() + at);
        if (length > file.size() - at - 12) return std::nullopt;
        chunks.push_back({std::string(reinterpret_cast<const char*>(file.data() + at + 4), 4),
                          Bytes(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                                file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))});
        at += 12 + length;
    }
    return chunks;
}

void append_big_endian(Bytes& out, std::uint32_t value) {
    for (const int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The file of `chunks`, each with its right checksum.
Bytes file_of(const std::vector<Chunk>& chunks) {
    Bytes file(png_signature, png_signature + 8);
    for (const Chunk& chunk : chunks) {
        append_big_endian(file, static_cast<std::uint32_t>(chunk.data.size()));
        const std::size_t type_at = file.size();
        file.insert(file.end(), chunk.type.begin(), chunk.type.end());
        file.insert(file.end(), chunk.data.begin(), chunk.data.end());
        const uLong crc = crc32(0, file.data() + type_at, static_cast<uInt>(4 + chunk.data.size()));
        append_big_endian(file, static_cast<std::uint32_t>(crc));
    }
    return file;
}

// Inflated image data is mutated in memory of at most this size.
constexpr std::size_t max_inflated = 1 << 20;

std::optional<Bytes> inflated(const Bytes& compressed) {
    Bytes out(max_inflated);
    uLongf length = out.size();
    if (uncompress(out.data(), &length, compressed.data(), compressed.size()) != Z_OK)
        return std::nullopt;
    out.resize(length);
    return out;
}

Bytes deflated(const Bytes& raw, int level) {
    Bytes out(compressBound(raw.size()));
    uLongf length = out.size();
    compress2(out.data(), &length, raw.data(), raw.size(), level);
    out.resize(length);
    return out;
}

// Chunks the reader treats in a way of their own, with data that is
// plausible for some colour type; inserted before the image data.
const std::vector<Chunk>& extra_chunks() {
    static const std::vector<Chunk> chunks = {
        {"PLTE", {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0}},
        {"tRNS", {0, 128}},
        {"tRNS", {0, 1, 0, 2, 0, 3}},
        {"bKGD", {0, 1, 0, 2, 0, 3}},
        {"pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0E, 0x9C, 1}},
        {"pHYs", {0, 0, 0, 1, 0, 0, 0, 9, 0}},
        {"gAMA", {0, 0, 0xB1, 0x8F}},
        {"sBIT", {5, 6, 5}},
    };
    return chunks;
}

// Mutates `bytes` with libFuzzer's own mutations, into at most `max_size`.
void mutate(Bytes& bytes, std::size_t max_size) {
    const std::size_t size = bytes.size();
    bytes.resize(std::max(max_size, size));
    bytes.resize(LLVMFuzzerMutate(bytes.data(), size, bytes.size()));
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t max_size, unsigned int seed) {
    std::minstd_rand random(seed);
    std::optional<std::vector<Chunk>> chunks = chunks_of({data, size});
    const unsigned way = static_cast<unsigned>(random() % 8);
    if (!chunks || chunks->empty() || way == 0) {
        // The bytes as they stand, with the checksums made right again.
        size = LLVMFuzzerMutate(data, size, max_size);
        if (const auto mutated = chunks_of({data, size})) {
            const Bytes file = file_of(*mutated);
            if (file.size() <= max_size) std::memcpy(data, file.data(), file.size());
        }
        return size;
    }
    std::vector<Chunk>& list = *chunks;
    std::vector<std::size_t> image_data;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].type == "IDAT") image_data.push_back(i);

    if (way <= 4 && !image_data.empty()) {
        // The image data before compression: its filter bytes and pixels.
        Bytes compressed;
        for (const std::size_t i : image_data)
            compressed.insert(compressed.end(), list[i].data.begin(), list[i].data.end());
        std::optional<Bytes> raw = inflated(compressed);
        if (raw) {
            mutate(*raw, std::min(max_inflated, raw->size() * 2 + 64));
            Bytes again = deflated(*raw, static_cast<int>(random() % 10));
            for (auto i = image_data.rbegin(); i != image_data.rend(); ++i)
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(*i));
            const auto place = list.begin() + static_cast<std::ptrdiff_t>(image_data.front());
            // Sometimes in two chunks, which the reader must join.
            if (again.size() > 1 && random() % 4 == 0) {
                const auto half = again.begin() + static_cast<std::ptrdiff_t>(again.size() / 2);
                list.insert(place, {{"IDAT", Bytes(again.begin(), half)},
                                    {"IDAT", Bytes(half, again.end())}});
            } else {
                list.insert(place, {"IDAT", std::move(again)});
            }
        }
    } else if (way <= 6) {
        // One chunk's data: the header's size, depth, colour type and
        // interlacing most often, since it comes first.
        Chunk& chunk = list[random() % 2 == 0 ? 0 : random() % list.size()];
        mutate(chunk.data, chunk.data.size() + 16);
    } else {
        // The chunks there are: one left out, or one of the ancillary ones
        // (or a palette) put before the image data.
        if (random() % 2 == 0 && list.size() > 2) {
            list.erase(list.begin() + 1 +
                       static_cast<std::ptrdiff_t>(random() % (list.size() - 2)));
        } else {
            const Chunk& extra = extra_chunks()[random() % extra_chunks().size()];
            const std::size_t before = image_data.empty() ? list.size() - 1 : image_data.front();
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(before), extra);
        }
    }
    const Bytes file = file_of(list);
    if (file.size() > max_size) return LLVMFuzzerMutate(data, size, max_size);
    std::memcpy(data, file.data(), file.size());
    return file.size();
}
#endif

// SPDX-License-Identifier: GPL-2.0-or-later
// The conversions: a picture to PNG and a full-HD photograph to a picture,
// in the process and as whole runs of the program (start-up, reading,
// converting and writing the file beside its name).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>
#ifdef ZADIRIZ_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "convert/conversion.h"
#include "convert/png_reader.h"
#include "convert/screen_fit.h"
#include "formats/picture_format.h"
#include "platform/png_writer.h"

// Handed to posix_spawn below, so the converter starts with the same environment as this process.
extern char** environ;

namespace zadiriz {
namespace {

// Something like a photograph: smooth shading in all colours with fine
// grain, which is what makes a PNG large and slow to inflate. A sensor's
// grain is mostly in the lightness, alike in the three channels (`shared`,
// plus or minus), with a little of each channel's own (`own`).
struct Grain {
    int shared = 0;
    int own = 8;
};

std::vector<std::uint8_t> photograph(int width, int height, Grain grain) {
    PngPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::uint32_t seed = 1;
    const auto noise = [&seed](int spread) {
        seed = seed * 1103515245 + 12345;
        return spread == 0
                   ? 0
                   : static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(2 * spread + 1)) -
                         spread;
    };
    auto out = picture.pixels.begin();
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const double u = x / static_cast<double>(width), v = y / static_cast<double>(height);
            const double shade[3] = {128 + 100 * std::sin(6 * u + 2 * v),
                                     128 + 100 * std::sin(4 * v - 3 * u + 1),
                                     128 + 100 * std::cos(5 * u * v + 2)};
            const int lightness = noise(grain.shared);
            for (const double channel : shade) {
                *out++ = static_cast<std::uint8_t>(
                    std::clamp(static_cast<int>(channel) + lightness + noise(grain.own), 0, 255));
            }
        }
    return encode_png(picture);
}

const std::vector<std::uint8_t>& full_hd_photograph() {
    static const std::vector<std::uint8_t> png = photograph(1920, 1080, {0, 8});
    return png;
}

// A large camera's picture, 18 million pixels, with a camera's grain; and
// the same with as much grain again in each channel on its own, which no
// camera leaves in a picture but which makes the hardest work for zlib.
const std::vector<std::uint8_t>& camera_photograph() {
    static const std::vector<std::uint8_t> png = photograph(5640, 3172, {6, 2});
    return png;
}
const std::vector<std::uint8_t>& grainy_camera_photograph() {
    static const std::vector<std::uint8_t> png = photograph(5640, 3172, {0, 8});
    return png;
}

// The camera's picture as an encoder leaves it that filters every row by
// Paeth's predictor, the slowest filter to undo (libpng's writer chose the
// mean of left and above for every row of the one above).
const std::vector<std::uint8_t>& paeth_camera_photograph() {
    static const std::vector<std::uint8_t> png = [] {
        struct Pixels final : PngRowSink {
            int width = 0;
            std::vector<std::uint8_t> bytes;
            void begin(const PngHeader& header) override { width = header.width; }
            void row(int, const std::uint8_t* pixels) override {
                bytes.insert(bytes.end(), pixels, pixels + 3 * width);
            }
        } image;
        read_png(camera_photograph(), image);
        const std::size_t row_bytes = 3 * static_cast<std::size_t>(image.width);
        const std::size_t height = image.bytes.size() / row_bytes;
        std::vector<std::uint8_t> filtered;
        filtered.reserve(height * (row_bytes + 1));
        for (std::size_t y = 0; y < height; ++y) {
            filtered.push_back(4);
            const std::uint8_t* row = image.bytes.data() + y * row_bytes;
            for (std::size_t i = 0; i < row_bytes; ++i) {
                const int a = i >= 3 ? row[i - 3] : 0, b = y > 0 ? row[i - row_bytes] : 0;
                const int c = i >= 3 && y > 0 ? row[i - 3 - row_bytes] : 0;
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                filtered.push_back(static_cast<std::uint8_t>(row[i] - predicted));
            }
        }
        uLongf size = compressBound(static_cast<uLong>(filtered.size()));
        std::vector<std::uint8_t> compressed(size);
        compress2(compressed.data(), &size, filtered.data(), static_cast<uLong>(filtered.size()),
                  6);
        compressed.resize(size);
        std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        const auto chunk = [&bytes](const char* type, const std::uint8_t* data,
                                    std::size_t length) {
            const std::size_t start = bytes.size();
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<std::uint8_t>(length >> shift));
            bytes.insert(bytes.end(), type, type + 4);
            bytes.insert(bytes.end(), data, data + length);
            const auto crc = crc32(0, bytes.data() + start + 4, static_cast<uInt>(length + 4));
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
        };
        const auto width = static_cast<std::uint32_t>(image.width);
        const auto rows = static_cast<std::uint32_t>(height);
        const std::uint8_t header[13] = {static_cast<std::uint8_t>(width >> 24),
                                         static_cast<std::uint8_t>(width >> 16),
                                         static_cast<std::uint8_t>(width >> 8),
                                         static_cast<std::uint8_t>(width),
                                         static_cast<std::uint8_t>(rows >> 24),
                                         static_cast<std::uint8_t>(rows >> 16),
                                         static_cast<std::uint8_t>(rows >> 8),
                                         static_cast<std::uint8_t>(rows),
                                         8,
                                         2,
                                         0,
                                         0,
                                         0};
        chunk("IHDR", header, sizeof header);
        for (std::size_t at = 0; at < compressed.size(); at += 1 << 16)
            chunk("IDAT", compressed.data() + at,
                  std::min<std::size_t>(1 << 16, compressed.size() - at));
        chunk("IEND", nullptr, 0);
        return bytes;
    }();
    return png;
}

VideoMemory drawing() {
    VideoMemory video{};
    // Line i runs from 8i at the top to 319 - 8i at row 191, so all forty cross at the middle,
    // which the box then covers.
    for (int i = 0; i < 40; ++i) draw_line(video, 8 * i, 0, 319 - 8 * i, 191, 1 + i % 3);
    fill_box(video, 100, 60, 220, 130, 2);
    return video;
}

void picture_to_png_in_process(benchmark::State& state) {
    const VideoMemory video = drawing();
    for (auto _ : state) benchmark::DoNotOptimize(picture_to_png(video, {0, 0}, 0));
}
BENCHMARK(picture_to_png_in_process)->Unit(benchmark::kMillisecond);

void full_hd_png_to_picture_in_process(benchmark::State& state) {
    const auto& png = full_hd_photograph();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            png_to_picture(png, std::nullopt, std::nullopt, Dither::diffusion));
}
BENCHMARK(full_hd_png_to_picture_in_process)->Unit(benchmark::kMillisecond);

// The camera's picture converted (real time: the decoding and what is done
// with its rows run side by side), and decoded alone, the part of it that
// is libpng's and zlib's.
void convert_camera_png(benchmark::State& state, const std::vector<std::uint8_t>& png) {
    for (auto _ : state)
        benchmark::DoNotOptimize(
            png_to_picture(png, std::nullopt, std::nullopt, Dither::diffusion));
    state.counters["png_megabytes"] = static_cast<double>(png.size()) / 1e6;
}
void decode_camera_png(benchmark::State& state, const std::vector<std::uint8_t>& png,
                       PngInflation inflation = PngInflation::whole) {
    struct Nothing final : PngRowSink {
        void begin(const PngHeader&) override {}
        void row(int, const std::uint8_t*) override {}
    };
    for (auto _ : state) {
        Nothing sink;
        benchmark::DoNotOptimize(read_png(png, sink, inflation));
    }
}
void camera_png_to_picture_in_process(benchmark::State& state) {
    convert_camera_png(state, camera_photograph());
}
void camera_png_decoding_alone(benchmark::State& state) {
    decode_camera_png(state, camera_photograph());
}
// The same through zlib alone, as where the program has no libdeflate.
void camera_png_decoding_alone_streamed(benchmark::State& state) {
    decode_camera_png(state, camera_photograph(), PngInflation::streamed);
}
void paeth_camera_png_to_picture_in_process(benchmark::State& state) {
    convert_camera_png(state, paeth_camera_photograph());
}
void grainy_camera_png_to_picture_in_process(benchmark::State& state) {
    convert_camera_png(state, grainy_camera_photograph());
}
void grainy_camera_png_decoding_alone(benchmark::State& state) {
    decode_camera_png(state, grainy_camera_photograph());
}
// The camera's picture's compressed data, its data chunks put together.
std::vector<std::uint8_t> camera_png_data() {
    const auto& png = camera_photograph();
    std::vector<std::uint8_t> data;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t length = static_cast<std::size_t>(png[at]) << 24 |
                                   static_cast<std::size_t>(png[at + 1]) << 16 |
                                   static_cast<std::size_t>(png[at + 2]) << 8 | png[at + 3];
        if (std::equal(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       png.begin() + static_cast<std::ptrdiff_t>(at + 8), "IDAT"))
            data.insert(data.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                        png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        at += 12 + length;
    }
    return data;
}

// That data inflated by zlib alone, into a buffer that is used again and
// again: the least that any reading of it through zlib costs, since one
// compressed stream is inflated in order.
void camera_png_inflating_alone(benchmark::State& state) {
    std::vector<std::uint8_t> data = camera_png_data();
    std::vector<std::uint8_t> out(1 << 16);
    for (auto _ : state) {
        z_stream zlib{};
        inflateInit(&zlib);
        zlib.next_in = data.data();
        zlib.avail_in = static_cast<uInt>(data.size());
        int result = Z_OK;
        while (result == Z_OK) {
            zlib.next_out = out.data();
            zlib.avail_out = static_cast<uInt>(out.size());
            result = inflate(&zlib, Z_NO_FLUSH);
        }
        inflateEnd(&zlib);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(camera_png_inflating_alone)->Unit(benchmark::kMillisecond)->UseRealTime();
#ifdef ZADIRIZ_HAVE_LIBDEFLATE
// And by libdeflate, at once into the whole image's room.
void camera_png_inflating_alone_by_libdeflate(benchmark::State& state) {
    const std::vector<std::uint8_t> data = camera_png_data();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(5640 * 3 + 1) * 3172);
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        // The stream within, as the reader inflates it: past the two-byte
        // header, the closing checksum not checked.
        benchmark::DoNotOptimize(libdeflate_deflate_decompress(
            decompressor, data.data() + 2, data.size() - 2, out.data(), out.size(), nullptr));
        benchmark::DoNotOptimize(out.data());
    }
    libdeflate_free_decompressor(decompressor);
}
BENCHMARK(camera_png_inflating_alone_by_libdeflate)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif
BENCHMARK(camera_png_to_picture_in_process)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(camera_png_decoding_alone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(camera_png_decoding_alone_streamed)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(paeth_camera_png_to_picture_in_process)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(grainy_camera_png_to_picture_in_process)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(grainy_camera_png_decoding_alone)->Unit(benchmark::kMillisecond)->UseRealTime();

// Choosing the colours of the fitted photograph: all 32 pairs dithered
// and scored, for each way of dithering (none, ordered, diffusion).
void choosing_colours(benchmark::State& state) {
    ScreenFitter fitter;
    read_png(full_hd_photograph(), fitter);
    const ScreenImage image = fitter.finish();
    const auto dither = static_cast<Dither>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(map_to_screen(image, fitter.placement(), dither));
}
BENCHMARK(choosing_colours)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef ZADIRIZ_BINARY
// What the program prints goes to `output`, a file of the benchmark's own.
void run_program(benchmark::State& state, const std::vector<std::string>& arguments,
                 const std::string& output) {
    std::vector<char*> argv;
    std::string program = ZADIRIZ_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        state.SkipWithError("cannot start the program");
    } else {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the conversion failed");
    }
    posix_spawn_file_actions_destroy(&actions);
}

struct Scratch {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zadiriz-bench-" + std::to_string(getpid()));
    Scratch() { std::filesystem::create_directories(folder); }
    ~Scratch() { std::filesystem::remove_all(folder); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return (folder / name).string();
    }
};

void picture_to_png_whole_process(benchmark::State& state) {
    Scratch scratch;
    const std::string in = scratch.write("in.pic", picture_file_bytes(drawing()));
    const std::string out = (scratch.folder / "out.png").string();
    const std::string printed = (scratch.folder / "printed.txt").string();
    for (auto _ : state) run_program(state, {"--convert", in, out}, printed);
}
BENCHMARK(picture_to_png_whole_process)->Unit(benchmark::kMillisecond)->UseRealTime();

void full_hd_png_to_picture_whole_process(benchmark::State& state) {
    Scratch scratch;
    const std::string in = scratch.write("in.png", full_hd_photograph());
    const std::string out = (scratch.folder / "out.pic").string();
    const std::string printed = (scratch.folder / "printed.txt").string();
    for (auto _ : state) run_program(state, {"--convert", in, out}, printed);
}
BENCHMARK(full_hd_png_to_picture_whole_process)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
}  // namespace zadiriz

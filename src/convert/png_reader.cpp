// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/png_reader.h"

#include <png.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>
#ifdef ZADIRIZ_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "convert/png_unfiltering.h"
#include "convert/row_relay.h"

namespace zadiriz {

namespace {

struct ReadState {
    // Read from memory, or from `fd` through `bytes` as a buffer that is
    // filled again whenever it runs out.
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    int fd = -1;
    std::vector<std::uint8_t> buffer;
    int read_error = 0;
    bool ended_early = false;
    // Rows that carry data (all of them, or those of every interlace pass)
    // and how many of them libpng has decoded so far. Once the last one is
    // decoded the image is complete, and libpng's reading on to the end of
    // the compressed data is cut short.
    long long rows_with_data = 0;
    long long rows_decoded = 0;
    bool complete = false;
    // Where libpng is in the chunk it reads: the data bytes still to come
    // and the CRC of those read so far, so that the chunk the image ends in
    // is checked too, though libpng is stopped before its end.
    enum class InChunk { header, data, crc, lost } in_chunk = InChunk::header;
    std::uint32_t chunk_left = 0;
    uLong chunk_crc = 0;
    PngHeader header;
    int passes = 1;
    // The last chunk header libpng read: after png_read_info, the first
    // image data chunk's.
    std::uint8_t chunk_header[8] = {};
    char message[160] = {};
    std::string refusal;
    // Kept here rather than in the function that calls setjmp, so that a
    // longjmp out of libpng skips no destructor.
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> image;
    std::vector<png_bytep> rows;
};

ReadState& state_of(png_structp png) { return *static_cast<ReadState*>(png_get_io_ptr(png)); }

// Fills the buffer from the file; false at its end or on an error.
bool refill(ReadState& state) {
    state.buffer.resize(1 << 16);
    for (;;) {
        const ssize_t got = ::read(state.fd, state.buffer.data(), state.buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) state.read_error = errno;
        if (got <= 0) return false;
        state.bytes = std::span(state.buffer).first(static_cast<std::size_t>(got));
        state.position = 0;
        return true;
    }
}

// Copies `count` bytes; false when the input ends or fails first.
bool take(ReadState& state, std::uint8_t* out, std::size_t count) {
    while (count > 0) {
        if (state.position == state.bytes.size() && (state.fd < 0 || !refill(state))) return false;
        const std::size_t part = std::min(count, state.bytes.size() - state.position);
        std::memcpy(out, state.bytes.data() + state.position, part);
        state.position += part;
        out += part;
        count -= part;
    }
    return true;
}

std::uint32_t big_endian(const std::uint8_t* bytes);

// libpng reads a chunk as its header (length and type), its data in one
// or more parts and its CRC.
void follow_chunk(ReadState& state, const std::uint8_t* bytes, std::size_t count) {
    using InChunk = ReadState::InChunk;
    switch (state.in_chunk) {
        case InChunk::header:
            if (count != 8) break;
            state.chunk_left = big_endian(bytes);
            state.chunk_crc = crc32(0, bytes + 4, 4);
            state.in_chunk = state.chunk_left > 0 ? InChunk::data : InChunk::crc;
            return;
        case InChunk::data:
            if (count > state.chunk_left) break;
            state.chunk_crc = crc32(state.chunk_crc, bytes, static_cast<uInt>(count));
            state.chunk_left -= static_cast<std::uint32_t>(count);
            if (state.chunk_left == 0) state.in_chunk = InChunk::crc;
            return;
        case InChunk::crc:
            if (count != 4) break;
            state.in_chunk = InChunk::header;
            return;
        case InChunk::lost: return;
    }
    state.in_chunk = InChunk::lost;
}

// Up to this much of the chunk the image ends in is read to check its CRC;
// what a writer leaves there is a few bytes, and more is not worth reading
// (a small image followed by gigabytes of compressed data).
constexpr std::uint32_t most_read_after_the_image = 1 << 20;

// Reads the rest of the chunk the image ended in and checks its CRC: a
// damaged last chunk would otherwise give its pixels silently. An empty
// text, or what is wrong.
const char* rest_of_last_chunk_fault(ReadState& state) {
    using InChunk = ReadState::InChunk;
    if (state.in_chunk == InChunk::data && state.chunk_left <= most_read_after_the_image) {
        std::uint8_t part[4096];
        while (state.chunk_left > 0) {
            const std::size_t count = std::min<std::size_t>(state.chunk_left, sizeof part);
            if (!take(state, part, count)) return "the file ends early";
            state.chunk_crc = crc32(state.chunk_crc, part, static_cast<uInt>(count));
            state.chunk_left -= static_cast<std::uint32_t>(count);
        }
        state.in_chunk = InChunk::crc;
    }
    if (state.in_chunk != InChunk::crc) return "";
    std::uint8_t crc[4];
    if (!take(state, crc, sizeof crc)) return "the file ends early";
    return big_endian(crc) == static_cast<std::uint32_t>(state.chunk_crc) ? "" : "IDAT: CRC error";
}

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
    ReadState& state = state_of(png);
    if (state.rows_decoded == state.rows_with_data && state.rows_with_data > 0) {
        const char* fault = rest_of_last_chunk_fault(state);
        state.complete = *fault == '\0';
        if (!state.complete) {
            state.ended_early =
                state.read_error == 0 && std::strcmp(fault, "the file ends early") == 0;
            std::snprintf(state.message, sizeof state.message, "%s", fault);
        }
        png_longjmp(png, 1);
    }
    const bool ok = take(state, out, count);
    if (ok && count == 8) std::memcpy(state.chunk_header, out, 8);
    if (!ok) {
        state.ended_early = state.read_error == 0;
        png_error(png, "the file ends early");
    }
    follow_chunk(state, out, count);
}

void on_error(png_structp png, png_const_charp message) {
    ReadState& state = *static_cast<ReadState*>(png_get_error_ptr(png));
    std::snprintf(state.message, sizeof state.message, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

constexpr std::size_t max_private_chunks = 8;
constexpr std::size_t max_private_chunk_size = 4096;

int keep_private_chunk(png_structp png, png_unknown_chunkp chunk) {
    ReadState& state = *static_cast<ReadState*>(png_get_user_chunk_ptr(png));
    const bool ancillary_and_private = (chunk->name[0] & 0x20) != 0 && (chunk->name[1] & 0x20) != 0;
    auto& kept = state.header.private_chunks;
    if (ancillary_and_private && kept.size() < max_private_chunks &&
        chunk->size <= max_private_chunk_size) {
        kept.push_back({std::string(reinterpret_cast<const char*>(chunk->name), 4),
                        std::vector<std::uint8_t>(chunk->data, chunk->data + chunk->size)});
    }
    // Handled: libpng need not keep it.
    return 1;
}

// Called for each decoded row after libpng's own transformations, before
// the row reaches the caller's buffer and before libpng looks for the end
// of the compressed data.
void count_row(png_structp png, png_row_infop, png_bytep) { ++state_of(png).rows_decoded; }

long long rows_with_data(int width, int height, bool interlaced) {
    if (!interlaced) return height;
    long long rows = 0;
    for (int pass = 0; pass < 7; ++pass) {
        if (PNG_PASS_COLS(static_cast<png_uint_32>(width), pass) > 0)
            rows += PNG_PASS_ROWS(static_cast<png_uint_32>(height), pass);
    }
    return rows;
}

double pixel_aspect_of(png_structp png, png_infop info) {
    png_uint_32 across = 0, down = 0;
    int unit = 0;
    if (!png_get_pHYs(png, info, &across, &down, &unit) || across == 0 || down == 0) return 1.0;
    // Pixels per unit: more of them across means narrower pixels.
    const double aspect = static_cast<double>(down) / static_cast<double>(across);
    return aspect > 8.0 || aspect < 1.0 / 8.0 ? 1.0 : aspect;
}

std::uint32_t big_endian(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// Undoes the filters of rows of 8-bit pixels of `bpp` bytes, each row
// with its filter type before it, and passes the pixels on.
class Unfilterer final : public PngRowSink {
  public:
    Unfilterer(PngRowSink& sink, int bpp) : sink_(sink), bpp_(static_cast<std::size_t>(bpp)) {}
    void begin(const PngHeader& header) override {
        bytes_ = static_cast<std::size_t>(header.width) * bpp_;
        previous_.assign(bytes_, 0);
        current_.assign(bytes_, 0);
        sink_.begin(header);
    }
    void row(int y, const std::uint8_t* filtered) override {
        if (failed_) return;
        if (!unfilter_row(filtered[0], filtered + 1, current_.data(), previous_.data(), bytes_,
                          bpp_)) {
            failed_ = true;
            return;
        }
        sink_.row(y, current_.data());
        std::swap(previous_, current_);
    }
    bool failed() const { return failed_; }

  private:
    PngRowSink& sink_;
    std::size_t bpp_;
    std::size_t bytes_ = 0;
    std::vector<std::uint8_t> previous_;
    std::vector<std::uint8_t> current_;
    bool failed_ = false;
};

std::uint32_t updated_crc(std::uint32_t crc, const std::uint8_t* bytes, std::size_t count) {
#ifdef ZADIRIZ_HAVE_LIBDEFLATE
    return libdeflate_crc32(crc, bytes, count);
#else
    return static_cast<std::uint32_t>(crc32(crc, bytes, static_cast<uInt>(count)));
#endif
}

const std::string damaged = "the PNG file is damaged (";

// The compressed data of an image, read from its data chunks in turn, each
// chunk's CRC checked as its end is reached. libpng has read everything up
// to the first data chunk's header.
class ImageData {
  public:
    explicit ImageData(ReadState& state)
        : state_(state),
          remaining_(big_endian(state.chunk_header)),
          crc_(updated_crc(0, state.chunk_header + 4, 4)) {}
    // Reads at most `limit` bytes of it into `out` and says how many; 0
    // when the data chunks have ended (the next chunk is another) or on a
    // failure, which `error` then names.
    std::size_t read(std::uint8_t* out, std::size_t limit, std::string& error) {
        while (remaining_ == 0) {
            if (ended_) return 0;
            std::uint8_t tail[12];
            if (!take(state_, tail, 12)) {
                error = state_.read_error != 0
                            ? "cannot read: " + std::string(std::strerror(state_.read_error))
                            : std::string("the PNG file ends early");
                return 0;
            }
            if (big_endian(tail) != crc_) {
                error = damaged + "IDAT: CRC error)";
                return 0;
            }
            if (std::memcmp(tail + 8, "IDAT", 4) != 0) {
                ended_ = true;
                return 0;
            }
            if ((remaining_ = big_endian(tail + 4)) > PNG_UINT_31_MAX) {
                error = damaged + "a chunk's length is out of range)";
                return 0;
            }
            crc_ = updated_crc(0, tail + 8, 4);
        }
        const std::size_t part = std::min<std::size_t>(remaining_, limit);
        if (!take(state_, out, part)) {
            error = state_.read_error != 0
                        ? "cannot read: " + std::string(std::strerror(state_.read_error))
                        : std::string("the PNG file ends early");
            return 0;
        }
        crc_ = updated_crc(crc_, out, part);
        remaining_ -= static_cast<std::uint32_t>(part);
        return part;
    }
    bool ended() const { return ended_; }

  private:
    ReadState& state_;
    std::uint32_t remaining_;
    std::uint32_t crc_;
    bool ended_ = false;
};

// Inflates the data through zlib as it is read, `gathered` (what was read
// of it already) first, while another thread undoes the filters: the two
// halves of decoding that libpng does one after the other on one
// processor. Returns an empty text or what is wrong.
std::string stream_image(ImageData& data, std::span<const std::uint8_t> gathered,
                         const PngHeader& header, PngRowSink& sink) {
    const std::size_t pixel_bytes = static_cast<std::size_t>(header.channels);
    const std::size_t row_bytes = static_cast<std::size_t>(header.width) * pixel_bytes + 1;
    Unfilterer unfilterer(sink, header.channels);
    RowRelay relay(unfilterer, 1);
    relay.begin(header);
    z_stream zlib{};
    if (inflateInit(&zlib) != Z_OK) return "out of memory";
    // The closing checksum is not checked, as libpng here checks none.
    inflateValidate(&zlib, 0);
    std::string error;
    std::vector<std::uint8_t> input(1 << 16);
    // Inflated straight into the relay's rows where it has them.
    std::vector<std::uint8_t> own_row(relay.relayed() ? 0 : row_bytes);
    const auto next_row = [&] { return relay.relayed() ? relay.next_row() : own_row.data(); };
    std::uint8_t* row = next_row();
    zlib.next_out = row;
    zlib.avail_out = static_cast<uInt>(row_bytes);
    if (!gathered.empty()) {
        zlib.next_in = const_cast<std::uint8_t*>(gathered.data());
        zlib.avail_in = static_cast<uInt>(gathered.size());
    }
    int y = 0;
    while (y < header.height && error.empty()) {
        if (zlib.avail_in == 0) {
            const std::size_t part = data.read(input.data(), input.size(), error);
            if (part == 0) {
                if (error.empty()) error = damaged + "not enough image data)";
                break;
            }
            zlib.next_in = input.data();
            zlib.avail_in = static_cast<uInt>(part);
        }
        const int result = inflate(&zlib, Z_NO_FLUSH);
        if (zlib.avail_out == 0) {
            if (relay.relayed())
                relay.row_filled(y++);
            else
                relay.row(y++, row);
            if (y < header.height) row = next_row();
            zlib.next_out = row;
            zlib.avail_out = static_cast<uInt>(row_bytes);
        }
        if (result == Z_STREAM_END && y < header.height) {
            error = damaged + "not enough image data)";
        } else if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            error = damaged + (zlib.msg ? zlib.msg : "bad compressed data") + ")";
        }
    }
    inflateEnd(&zlib);
    relay.finish();
    if (error.empty() && unfilterer.failed()) error = damaged + "bad filter type)";
    return error;
}

#ifdef ZADIRIZ_HAVE_LIBDEFLATE
// Memory for a whole image's data, straight from the system and in huge
// pages where it has them: tens of megabytes are then given in a few dozen
// faults rather than tens of thousands. Pages never touched take no memory.
class LargeBuffer {
  public:
    explicit LargeBuffer(std::size_t size) : size_(size) {
        void* memory =
            ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) return;
        data_ = static_cast<std::uint8_t*>(memory);
        ::madvise(memory, size, MADV_HUGEPAGE);
    }
    ~LargeBuffer() { release(); }
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;
    std::uint8_t* data() const { return data_; }
    // Has the system give every page now; it is all zeros, as before.
    void prepare() {
        if (!data_) return;
#ifdef MADV_POPULATE_WRITE
        if (::madvise(data_, size_, MADV_POPULATE_WRITE) == 0) return;
#endif
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        for (std::size_t at = 0; at < size_; at += page) data_[at] = 0;
    }
    void release() {
        if (data_) ::munmap(data_, size_);
        data_ = nullptr;
    }

  private:
    std::size_t size_;
    std::uint8_t* data_ = nullptr;
};

// Threads to undo the filters of an image inflated whole: half the
// processors, leaving room for what takes its rows, and at most six, as
// more only wait on one another.
unsigned unfiltering_workers() { return std::min(std::thread::hardware_concurrency() / 2, 6u); }

// Runs `work` on a thread of its own, or here if there is none to be had,
// and waits for it when it goes out of scope.
class BesideThread {
  public:
    template <typename Work>
    explicit BesideThread(Work work) {
        try {
            thread_ = std::thread(work);
        } catch (const std::system_error&) {
            work();
        }
    }
    ~BesideThread() {
        if (thread_.joinable()) thread_.join();
    }
    BesideThread(const BesideThread&) = delete;
    BesideThread& operator=(const BesideThread&) = delete;

  private:
    std::thread thread_;
};

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const {
        libdeflate_free_decompressor(decompressor);
    }
};
#endif

#ifdef ZADIRIZ_HAVE_LIBDEFLATE
// The compressed data's two-byte header, which libdeflate is left to
// pass over when it inflates the stream within: whether it says deflate
// with a window PNG allows, no preset dictionary, and its check agrees.
// The closing checksum after the stream is not checked, as libpng here
// checks none: it is a pass over the whole image for nothing more.
constexpr std::size_t zlib_header_size = 2;
bool zlib_header_fits(const std::uint8_t* data, std::size_t size) {
    if (size < zlib_header_size) return false;
    const unsigned method = data[0], flags = data[1];
    return (method & 0x0F) == 8 && (method >> 4) <= 7 && (flags & 0x20) == 0 &&
           (method << 8 | flags) % 31 == 0;
}
#endif

// A large plain image (8-bit RGB or RGBA, not interlaced, no colour key)
// is read past libpng. With libdeflate its data is gathered whole and
// inflated at once, a half again as fast as zlib on a photograph's grain
// (mostly literals) and faster still on smoother images; an image too
// large for that, data longer than any encoder
// writes, or data that libdeflate refuses (which libpng may yet accept:
// it ignores what follows the last row) goes through zlib instead.
std::string read_plain_image(ReadState& state, const PngHeader& header, PngRowSink& sink,
                             PngInflation inflation) {
    ImageData data(state);
#ifdef ZADIRIZ_HAVE_LIBDEFLATE
    const std::size_t pixel_bytes = static_cast<std::size_t>(header.channels);
    const std::size_t row_bytes = static_cast<std::size_t>(header.width) * pixel_bytes + 1;
    const std::size_t inflated_size = row_bytes * static_cast<std::size_t>(header.height);
    if (inflation == PngInflation::whole && inflated_size <= max_whole_inflated_png_bytes) {
        // Stored blocks, the most an encoder adds, cost 5 bytes in 65535.
        const std::size_t most_gathered = inflated_size + inflated_size / 8 + (1 << 16);
        LargeBuffer gathered(most_gathered);
        LargeBuffer image(inflated_size);
        if (!gathered.data() || !image.data()) return "out of memory";
        std::size_t size = 0;
        std::string error;
        {
            // The image's memory is given to it on another thread while the
            // data is gathered, rather than page by page as inflating
            // first writes there.
            BesideThread preparing([&image] { image.prepare(); });
            while (size < most_gathered) {
                const std::size_t part =
                    data.read(gathered.data() + size, most_gathered - size, error);
                if (part == 0) break;
                size += part;
            }
        }
        if (!error.empty()) return error;
        if (data.ended()) {
            std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
                libdeflate_alloc_decompressor());
            if (!decompressor) return "out of memory";
            std::size_t used = 0;
            if (zlib_header_fits(gathered.data(), size) &&
                libdeflate_deflate_decompress_ex(
                    decompressor.get(), gathered.data() + zlib_header_size, size - zlib_header_size,
                    image.data(), inflated_size, &used, nullptr) == LIBDEFLATE_SUCCESS) {
                gathered.release();
                // The filters are undone by threads of their own, and this
                // one hands the rows on as they are done.
                PngRowSink& target = sink.worker();
                target.begin(header);
                const auto ready = [&](int y) {
                    target.row(y, image.data() + static_cast<std::size_t>(y) * row_bytes + 1);
                };
                if (!unfilter_image(image.data(), row_bytes, header.height, pixel_bytes,
                                    unfiltering_workers(), ready))
                    return damaged + "bad filter type)";
                return {};
            }
        }
        image.release();
        return stream_image(data, std::span(gathered.data(), size), header, sink);
    }
#else
    (void)inflation;
#endif
    return stream_image(data, {}, header, sink);
}

// Everything that libpng may leave by longjmp lives in `state`.
bool decode(ReadState& state, PngRowSink& sink, PngInflation inflation) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(state.message, sizeof state.message, "out of memory");
        return false;
    }
    PngHeader& header = state.header;
    int& passes = state.passes;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (!state.complete) return false;
        // The last row is in its buffer: libpng had put it there before it
        // went on reading.
        if (passes == 1) {
            sink.row(header.height - 1, state.row.data());
        } else {
            for (int y = 0; y < header.height; ++y)
                sink.row(y, state.rows[static_cast<std::size_t>(y)]);
        }
        return true;
    }
    png_set_read_fn(png, &state, read_bytes);
    png_set_sig_bytes(png, 8);
    png_set_read_user_chunk_fn(png, &state, keep_private_chunk);
    // The chunks' own checksums still catch a damaged file; the second sum
    // over the inflated data costs time on a large image and adds little.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // Sizes are judged below, with a message that says what was refused.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width > max_png_side || height > max_png_side ||
        static_cast<long long>(width) * height > max_png_pixels) {
        state.refusal = "the image is " + std::to_string(width) + " by " + std::to_string(height) +
                        " pixels, larger than can be read (at most " +
                        std::to_string(max_png_side) + " on a side, 100 million in all)";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    header.pixel_aspect = pixel_aspect_of(png, info);

    bool indices = false;
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
        png_colorp colours = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &colours, &count) != 0) {
            for (int i = 0; i < count; ++i)
                header.palette.push_back(static_cast<std::uint32_t>(
                    colours[i].red << 16 | colours[i].green << 8 | colours[i].blue));
        }
        png_bytep alpha = nullptr;
        int alphas = 0;
        if (png_get_tRNS(png, info, &alpha, &alphas, nullptr) != 0) {
            for (int i = 0; i < alphas; ++i)
                if (alpha[i] != 255) header.palette_has_transparency = true;
        }
        indices = sink.wants_indices(header);
    }
    const int colour_type = png_get_color_type(png, info);
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
        png_get_bit_depth(png, info) == 8 &&
        (colour_type == PNG_COLOR_TYPE_RGB || colour_type == PNG_COLOR_TYPE_RGB_ALPHA) &&
        png_get_valid(png, info, PNG_INFO_tRNS) == 0 &&
        static_cast<long long>(width) * height >= RowRelay::smallest_relayed &&
        std::memcmp(state.chunk_header + 4, "IDAT", 4) == 0) {
        header.channels = colour_type == PNG_COLOR_TYPE_RGB ? 3 : 4;
        png_destroy_read_struct(&png, &info, nullptr);
        state.refusal = read_plain_image(state, header, sink, inflation);
        return state.refusal.empty();
    }
    if (indices) {
        png_set_packing(png);
    } else {
        png_set_expand(png);
        png_set_scale_16(png);
        png_set_gray_to_rgb(png);
    }
    passes = png_set_interlace_handling(png);
    png_set_read_user_transform_fn(png, count_row);
    png_read_update_info(png, info);
    header.channels = png_get_channels(png, info);
    if (indices ? header.channels != 1 : header.channels != 3 && header.channels != 4)
        png_error(png, "unexpected channels");
    const std::size_t row_bytes =
        static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.channels);
    if (png_get_rowbytes(png, info) != row_bytes) png_error(png, "unexpected row layout");

    if (passes > 1 && static_cast<long long>(width) * height > max_interlaced_png_pixels) {
        state.refusal = "the image is interlaced and " + std::to_string(width) + " by " +
                        std::to_string(height) + " pixels, larger than can be read (at most " +
                        std::to_string(max_interlaced_png_pixels / 1'000'000) +
                        " million pixels when interlaced)";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    state.rows_with_data = rows_with_data(header.width, header.height, passes > 1);
    sink.begin(header);
    if (passes == 1) {
        state.row.resize(row_bytes);
        for (int y = 0; y < header.height; ++y) {
            png_read_row(png, state.row.data(), nullptr);
            sink.row(y, state.row.data());
        }
    } else {
        // An interlaced image arrives in seven sparse passes, so it is
        // gathered whole before its rows are handed on.
        state.image.resize(row_bytes * static_cast<std::size_t>(header.height));
        state.rows.resize(static_cast<std::size_t>(header.height));
        for (int y = 0; y < header.height; ++y)
            state.rows[static_cast<std::size_t>(y)] =
                state.image.data() + row_bytes * static_cast<std::size_t>(y);
        png_read_image(png, state.rows.data());
        for (int y = 0; y < header.height; ++y)
            sink.row(y, state.rows[static_cast<std::size_t>(y)]);
    }
    // Whatever follows the last row is not read: a small image followed by
    // gigabytes of compressed data would otherwise cost all of them.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

namespace {

std::string read_from(ReadState& state, PngRowSink& sink, PngInflation inflation) {
    std::uint8_t signature[8] = {};
    if (!take(state, signature, sizeof signature) || png_sig_cmp(signature, 0, 8) != 0)
        return state.read_error != 0
                   ? "cannot read: " + std::string(std::strerror(state.read_error))
                   : "not a PNG file";
    if (decode(state, sink, inflation)) return {};
    if (!state.refusal.empty()) return state.refusal;
    if (state.read_error != 0)
        return "cannot read: " + std::string(std::strerror(state.read_error));
    if (state.ended_early) return "the PNG file ends early";
    return std::string("the PNG file is damaged (") + state.message + ")";
}

}  // namespace

std::string read_png(std::span<const std::uint8_t> bytes, PngRowSink& sink,
                     PngInflation inflation) {
    ReadState state;
    state.bytes = bytes;
    return read_from(state, sink, inflation);
}

std::string read_png_file(int fd, PngRowSink& sink, PngInflation inflation) {
    ReadState state;
    state.fd = fd;
    return read_from(state, sink, inflation);
}

}  // namespace zadiriz

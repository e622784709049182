// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "convert/row_relay.h"
#include "convert/unshown_bytes.h"
#include "formats/colour_tag.h"
#include "formats/picture_format.h"
#include "platform/file_replacing.h"
#include "platform/png_writer.h"
#include "platform/screen_state.h"

namespace zadiriz {

namespace {

// Of a picture file only the header and the display memory are read, so
// an endless file ends there too.
constexpr std::size_t picture_bytes_read = picture_header_size + video_memory_size;

// Opens the named file for reading when it is a regular file. Anything
// else (a pipe, a device, a folder) is refused before it is opened, and
// opened without blocking in case it changed in between, so that a pipe
// with no writer never holds the conversion up. Returns -1 with the reason
// in `error`.
int open_regular_file(const std::string& path, std::string& error) {
    struct stat before {};
    // stat follows symbolic links, so a link to a regular file passes, and the messages speak of
    // what the link leads to.
    if (::stat(path.c_str(), &before) != 0) {
        error = "cannot read: " + std::string(std::strerror(errno));
        return -1;
    }
    if (!S_ISREG(before.st_mode)) {
        error = S_ISDIR(before.st_mode) ? "is a folder, not a file" : "is not a regular file";
        return -1;
    }
    // The flags also keep a terminal from becoming the controlling one and the descriptor from
    // being passed on to a program started later. The caller owns the descriptor returned and has
    // to close it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read: " + std::string(std::strerror(errno));
        return -1;
    }
    struct stat opened {};
    // This looks at the opened descriptor, not the path again, so the file checked here is the one
    // whose bytes are read.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        error = "is not a regular file";
        return -1;
    }
    return fd;
}

// `error` is to be looked at first: after a failed read `bytes` still holds whatever came before
// the failure.
struct FileBytes {
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// At most `limit` bytes of the file.
FileBytes read_input(const std::string& path, std::size_t limit) {
    FileBytes file;
    const int fd = open_regular_file(path, file.error);
    if (fd < 0) return file;
    // The buffer takes its full size up front so that read() can write straight into it; the last
    // step cuts it to what arrived.
    file.bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t part = ::read(fd, file.bytes.data() + got, limit - got);
        // A read interrupted by a signal is tried again. This test has to come before the next
        // one, which would report it as a failure.
        if (part < 0 && errno == EINTR) continue;
        if (part < 0) file.error = "cannot read: " + std::string(std::strerror(errno));
        // Zero is the end of the file, not an error here. A file that is too short is found out by
        // read_picture_file.
        if (part <= 0) break;
        got += static_cast<std::size_t>(part);
    }
    ::close(fd);
    file.bytes.resize(got);
    return file;
}

// `video` is meant for use when `error` is empty; it starts as all zeros.
struct PictureDecoding {
    VideoMemory video{};
    std::string error;
};

// A picture file as the program writes it, whole: the converter reads
// nothing else, though the program's own load takes any file with the
// marker byte.
PictureDecoding read_picture_file(std::span<const std::uint8_t> bytes) {
    PictureDecoding picture;
    if (bytes.empty()) {
        picture.error = "the file is empty, not a picture";
        return picture;
    }
    if (!has_picture_header(bytes)) {
        picture.error = "not a picture file (it does not start with FD 00 B8 00 00 00 40)";
        return picture;
    }
    // Any result but zero counts as a failure, so a picture decoded in part is not passed on as a
    // whole one.
    if (decode_picture(bytes, picture.video) != 0) picture.error = "the picture file ends early";
    return picture;
}

// --- Pictures out --------------------------------------------------------

// For each of `to` pixels along an axis laid over `from` screen pixels, the
// screen pixels it covers and by how much.
struct Cover {
    // weights[i] belongs to screen pixel first + i. The weights of one cover add up to 1 but for
    // rounding, so a weighted sum needs no division afterwards.
    int first = 0;
    std::vector<float> weights;
};

// Each target pixel takes a stretch of from / to screen pixels, and a weight is the share of that
// stretch lying in one screen pixel. From 320 to 128 the step is 2.5, so t = 1 spans 2.5 to 5:
// first is 2 and the weights are 0.2, 0.4 and 0.4. `to` must be above zero. Enlarging works too,
// with a step below 1.
std::vector<Cover> covers(int from, int to) {
    std::vector<Cover> result(static_cast<std::size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int t = 0; t < to; ++t) {
        const double start = t * step;
        const double end = (t + 1) * step;
        Cover& cover = result[static_cast<std::size_t>(t)];
        cover.first = static_cast<int>(start);
        // The test against `from` keeps an end rounded up past the axis from adding a pixel that
        // is not on the screen.
        for (int s = cover.first; s < from && s < end; ++s) {
            const double covered = std::min<double>(end, s + 1) - std::max<double>(start, s);
            if (covered > 0) cover.weights.push_back(static_cast<float>(covered / step));
        }
    }
    return result;
}

}  // namespace

// With a scale of zero or less the PNG holds the screen pixel for pixel, in the form PictureSink
// can take back as indices. A positive scale gives square pixels instead, with the 200 rows spread
// over 240 times the scale.
std::vector<std::uint8_t> picture_to_png(const VideoMemory& video, ScreenColours colours,
                                         int scale) {
    PngPicture png;
    const auto shown = shown_colours(colours);
    // The entries stand in the order of the pixel values, so a pixel value serves as its own
    // index. PictureSink::wants_indices compares in the same order.
    png.palette.assign(shown.begin(), shown.end());
    if (scale <= 0) {
        png.width = screen_width;
        png.height = screen_height;
        // Pixels 5 wide to 6 high give the 320 by 200 screen its 4 to 3 shape: 1600 to 1200.
        png.pixel_width = 5;
        png.pixel_height = 6;
        // The bytes of display memory that no pixel shows travel in a chunk of their own, from
        // which PictureSink::begin picks them up.
        png.private_chunks.push_back({unshown_bytes_chunk, unshown_bytes_of(video)});
    } else {
        png.width = screen_width * scale;
        png.height = 240 * scale;
    }
    png.pixels.resize(static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height));
    const int across = std::max(scale, 1);
    std::vector<std::uint8_t> line(static_cast<std::size_t>(png.width));
    // No screen row is -1, so the first pass fills `line`.
    int shown_row = -1;
    for (int y = 0; y < png.height; ++y) {
        // The screen row under this row's centre, as a PNG read back
        // expects to find it.
        const int row = static_cast<int>((2LL * y + 1) * screen_height / (2LL * png.height));
        // A line is built once and copied for each PNG row that shows it. At scale 1, rows 0 to 5
        // show screen rows 0, 1, 2, 2, 3 and 4: one in five is doubled.
        if (row != shown_row) {
            for (int x = 0; x < screen_width; ++x)
                std::fill_n(line.begin() + x * across, across,
                            static_cast<std::uint8_t>(read_pixel(video, x, row)));
            shown_row = row;
        }
        std::copy(line.begin(), line.end(),
                  png.pixels.begin() + static_cast<std::ptrdiff_t>(y) * png.width);
    }
    return encode_png(png);
}

// `size` is the width wanted. From 640 up the result is the largest whole multiple of the screen
// that fits, so 700 gives 640 by 480. Below that the picture has exactly that width and is
// averaged by area into full colour.
std::vector<std::uint8_t> picture_thumbnail(const VideoMemory& video, ScreenColours colours,
                                            int size) {
    // Twice the screen or more, a whole number of pixels for each of the
    // screen's across: smoothing there only blurs the strokes.
    const int whole = size / screen_width;
    if (whole >= 2) return picture_to_png(video, colours, whole);
    PngPicture png;
    // A size of zero or less still gives a picture, of one pixel.
    png.width = std::max(size, 1);
    png.height = std::max(static_cast<int>(std::lround(png.width * 0.75)), 1);
    const FourColours rgb = four_colours(colours);
    // Across first, into rows of the screen's height; then down; in light.
    const std::vector<Cover> across = covers(screen_width, png.width);
    const std::vector<Cover> down = covers(screen_height, png.height);
    // Doing one axis at a time costs far fewer sums than weighing a whole rectangle for each
    // pixel. This holds the result of the first pass, png.width colours for each of the 200 screen
    // rows.
    std::vector<Rgb> narrowed(static_cast<std::size_t>(png.width) * screen_height);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            const Cover& cover = across[static_cast<std::size_t>(x)];
            Rgb sum{};
            for (std::size_t i = 0; i < cover.weights.size(); ++i) {
                const Rgb& colour = rgb[static_cast<std::size_t>(
                    read_pixel(video, cover.first + static_cast<int>(i), y))];
                sum.red += colour.red * cover.weights[i];
                sum.green += colour.green * cover.weights[i];
                sum.blue += colour.blue * cover.weights[i];
            }
            narrowed[static_cast<std::size_t>(y * png.width + x)] = sum;
        }
    }
    // Three bytes a pixel, red, green and blue, with the palette left empty, since averaging makes
    // colours outside the four.
    png.pixels.resize(static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) *
                      3);
    auto out = png.pixels.begin();
    for (int y = 0; y < png.height; ++y) {
        const Cover& cover = down[static_cast<std::size_t>(y)];
        for (int x = 0; x < png.width; ++x) {
            Rgb sum{};
            for (std::size_t i = 0; i < cover.weights.size(); ++i) {
                const Rgb& colour = narrowed[static_cast<std::size_t>(
                    (cover.first + static_cast<int>(i)) * png.width + x)];
                sum.red += colour.red * cover.weights[i];
                sum.green += colour.green * cover.weights[i];
                sum.blue += colour.blue * cover.weights[i];
            }
            // Rounding to 8 bits waits until both passes are done, so no error from it is carried
            // from one to the other.
            const std::uint32_t shown = srgb_colour(sum);
            *out++ = static_cast<std::uint8_t>(shown >> 16);
            *out++ = static_cast<std::uint8_t>(shown >> 8);
            *out++ = static_cast<std::uint8_t>(shown);
        }
    }
    return encode_png(png);
}

namespace {

// Takes a PNG's rows as they come: the indices of one that is the screen
// itself (320 by 200, indexed with the four colours of one palette and
// background, entries in the screen's order), else the colours, fitted.
class PictureSink final : public PngRowSink {
  public:
    // A palette or background left out may be any; one that is given narrows what wants_indices
    // accepts and what map_to_screen chooses from.
    PictureSink(std::optional<int> palette, std::optional<int> background)
        : palette_(palette), background_(background) {}

    // Has to run before begin(), as it also settles the route: on a match it sets screen_colours_,
    // which begin(), row() and finish() go by.
    bool wants_indices(const PngHeader& header) override {
        if (header.width != screen_width || header.height != screen_height ||
            header.palette.size() != 4 || header.palette_has_transparency)
            return false;
        for (int p = 0; p < 2; ++p) {
            for (int b = 0; b < 16; ++b) {
                // An image in other colours than those asked for is not kept as it is; it goes
                // through the fitter and is mapped to the colours given.
                if ((palette_ && *palette_ != p) || (background_ && *background_ != b)) continue;
                const ScreenColours colours{p, b};
                const auto shown = shown_colours(colours);
                // Order counts: the same four colours shuffled do not match, because row() stores
                // the indices as pixel values unchanged.
                if (std::equal(shown.begin(), shown.end(), header.palette.begin())) {
                    screen_colours_ = colours;
                    return true;
                }
            }
        }
        return false;
    }
    void begin(const PngHeader& header) override {
        if (screen_colours_) {
            // A chunk of another length is passed over, which leaves unshown_ empty as if there
            // were none.
            for (const PngHeader::Chunk& chunk : header.private_chunks)
                if (chunk.name == unshown_bytes_chunk && chunk.data.size() == 2 * unshown_bytes)
                    unshown_ = chunk.data;
        } else {
            fitter_.begin(header);
        }
    }
    void row(int y, const std::uint8_t* pixels) override {
        if (!screen_colours_) return fitter_.row(y, pixels);
        for (int x = 0; x < screen_width; ++x) set_pixel(video_, x, y, pixels[x]);
    }

    // To be called after the last row. It leaves the sink as it was and builds the picture in
    // `result`.
    PngConversion finish(Dither dither) const {
        PngConversion result;
        if (screen_colours_) {
            result.video = video_;
            result.colours = *screen_colours_;
            if (!unshown_.empty()) {
                // The bytes go back before the tag is looked for, so the test sees the memory
                // complete. If there is a tag, it is written anew below with the colours that
                // matched.
                put_unshown_bytes(result.video, unshown_);
                // A picture without a tag stays so, byte for byte.
                if (!read_colour_tag(result.video)) return result;
            }
        } else {
            const MappedScreen mapped =
                map_to_screen(fitter_.finish(), fitter_.placement(), dither, palette_, background_);
            result.colours = mapped.colours;
            const std::vector<std::uint8_t>& values = mapped.values;
            for (int y = 0; y < screen_height; ++y)
                for (int x = 0; x < screen_width; ++x)
                    set_pixel(result.video, x, y,
                              values[static_cast<std::size_t>(y * screen_width + x)]);
        }
        // run_conversion reads this tag when the picture is turned into a PNG again, so the
        // colours settled here carry over.
        write_colour_tag(result.video, {result.colours.palette, result.colours.background});
        return result;
    }

  private:
    std::optional<int> palette_;
    std::optional<int> background_;
    // Set when the PNG is the screen itself; while empty, the rows go to fitter_ and video_ stays
    // unused.
    std::optional<ScreenColours> screen_colours_;
    VideoMemory video_{};
    std::vector<std::uint8_t> unshown_;
    ScreenFitter fitter_;
};

}  // namespace

PngConversion png_to_picture(std::span<const std::uint8_t> png, std::optional<int> palette,
                             std::optional<int> background, Dither dither) {
    PictureSink sink(palette, background);
    RowRelay relay(sink);
    PngConversion failed;
    failed.error = read_png(png, relay);
    // The relay is finished whether or not reading failed, and before the sink is asked for its
    // picture.
    relay.finish();
    if (!failed.error.empty()) return failed;
    return sink.finish(dither);
}

PngConversion png_file_to_picture(const std::string& path, std::optional<int> palette,
                                  std::optional<int> background, Dither dither) {
    PngConversion failed;
    const int fd = open_regular_file(path, failed.error);
    if (fd < 0) return failed;
    PictureSink sink(palette, background);
    RowRelay relay(sink);
    failed.error = read_png_file(fd, relay);
    // The relay is finished here too before anything returns, and the descriptor is closed on
    // success and failure alike.
    relay.finish();
    ::close(fd);
    if (!failed.error.empty()) return failed;
    return sink.finish(dither);
}

namespace {

enum class FileKind { picture, png, other };

// Goes by what follows the last dot, in any case of letters: "a.b.PNG" is a PNG, while "png"
// without a dot and "a." are neither kind.
FileKind kind_by_name(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return FileKind::other;
    std::string extension = name.substr(dot + 1);
    // The cast to unsigned char is needed because tolower is undefined for a negative char, which
    // a byte above 127 may be.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "pic") return FileKind::picture;
    if (extension == "png") return FileKind::png;
    return FileKind::other;
}

}  // namespace

// Returns 0 when done, 1 when a file could not be read, converted or written, and 2 when the
// request itself makes no sense. Options that do not fit are refused before any file is opened.
int run_conversion(const ConversionRequest& request, TextOut& out, TextOut& errors) {
    const auto refuse = [&](const std::string& why) {
        errors << "zadiriz: " << why << '\n';
        return 2;
    };
    const auto fail = [&](const std::string& name, const std::string& why) {
        errors << "zadiriz: " << printable_name(name) << ": " << why << '\n';
        return 1;
    };
    const auto write = [&](const std::vector<std::uint8_t>& bytes) {
        // An encoder that fails is known by its empty result; stopping here leaves the output file
        // untouched.
        if (bytes.empty()) return fail(request.output, "cannot make the PNG data");
        const std::string error = write_output_file(request.output, bytes);
        if (!error.empty()) return fail(request.output, "cannot write: " + error);
        return 0;
    };
    const auto read_picture = [&](PictureDecoding& picture) {
        FileBytes file = read_input(request.input, picture_bytes_read);
        if (!file.error.empty()) return fail(request.input, file.error);
        picture = read_picture_file(file.bytes);
        if (!picture.error.empty()) return fail(request.input, picture.error);
        return 0;
    };
    // A picture's own colours, from its tag, stand where none are given.
    const auto shown_in = [&](const VideoMemory& video) {
        const std::optional<ColourTag> tag = read_colour_tag(video);
        // Palette and background are settled apart: with palette 1 requested and a tag of palette
        // 0, background 4, the picture is shown in palette 1 on background 4. Without a tag, what
        // is not given is 0.
        return ScreenColours{request.palette.value_or(tag ? tag->palette : 0),
                             request.background.value_or(tag ? tag->background : 0)};
    };

    // Thumbnails come before the names are looked at, so neither file needs a .pic or .png ending.
    if (request.kind == ConversionRequest::Kind::thumbnail) {
        if (request.dither) return refuse("--dither is for converting a PNG to a picture");
        if (request.scale != 0) return refuse("--scale is for converting a picture to PNG");
        PictureDecoding picture;
        if (const int status = read_picture(picture)) return status;
        return write(
            picture_thumbnail(picture.video, shown_in(picture.video), request.thumbnail_size));
    }

    const FileKind from = kind_by_name(request.input);
    const FileKind to = kind_by_name(request.output);
    if (from == FileKind::picture && to == FileKind::png) {
        // `dither` is optional, so asking outright for no dithering is refused here as well.
        if (request.dither) return refuse("--dither is for converting a PNG to a picture");
        PictureDecoding picture;
        if (const int status = read_picture(picture)) return status;
        return write(picture_to_png(picture.video, shown_in(picture.video), request.scale));
    }
    if (from == FileKind::png && to == FileKind::picture) {
        if (request.scale != 0) return refuse("--scale is for converting a picture to PNG");
        const PngConversion picture =
            png_file_to_picture(request.input, request.palette, request.background,
                                request.dither.value_or(Dither::diffusion));
        if (!picture.error.empty()) return fail(request.input, picture.error);
        if (const int status = write(picture_file_bytes(picture.video))) return status;
        // The colours are printed when at least one of them was not given, and after the file has
        // been written, so a failed conversion does not announce any.
        if (!request.palette || !request.background)
            out << "palette " << picture.colours.palette << ", background "
                << picture.colours.background << '\n';
        return 0;
    }
    return refuse("--convert turns a .PIC into a .PNG or a .PNG into a .PIC (not '" +
                  printable_name(request.input) + "' into '" + printable_name(request.output) +
                  "')");
}

}  // namespace zadiriz

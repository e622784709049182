// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/screen_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "convert/colour_mapping.h"
#include "platform/video_memory.h"

namespace zadiriz {

namespace {

// The drawing area (the rows above the status band) as the monitor shows
// it, in units of a pixel's width: a pixel is 6/5 as tall as it is wide.
constexpr int drawing_height = 192;
constexpr double pixel_height_in_widths = 1.2;
constexpr double shown_width = 320.0;
constexpr double shown_height = drawing_height * pixel_height_in_widths;

// For each of `from` image pixels along one axis, the screen pixels it
// feeds when `from` pixels are laid over `to` screen pixels.
std::vector<ScreenFitter::Span> axis_spans(int from, int to) {
    std::vector<ScreenFitter::Span> spans(static_cast<std::size_t>(from));
    const auto from64 = static_cast<std::int64_t>(from);
    const auto to64 = static_cast<std::int64_t>(to);
    if (to <= from) {
        // Shrinking: the screen pixel that holds the image pixel's centre.
        for (std::int64_t s = 0; s < from64; ++s) {
            const int t = static_cast<int>((2 * s + 1) * to64 / (2 * from64));
            spans[static_cast<std::size_t>(s)] = {t, t + 1};
        }
    } else {
        // Enlarging: every screen pixel whose centre lies in the image pixel.
        for (auto& span : spans) span = {to, 0};
        for (std::int64_t t = 0; t < to64; ++t) {
            const auto s = static_cast<std::size_t>((2 * t + 1) * from64 / (2 * to64));
            spans[s].first = std::min(spans[s].first, static_cast<int>(t));
            spans[s].end = std::max(spans[s].end, static_cast<int>(t) + 1);
        }
    }
    return spans;
}

}  // namespace

ScreenPlacement place_on_screen(const PngHeader& header) {
    // The screen's own size is taken as the screen, whatever its pixels'
    // shape: it is what --dump-png and Print Screen write.
    if (header.width == screen_width && header.height == screen_height)
        return {0, 0, screen_width, screen_height};
    const double image_width = header.width * header.pixel_aspect;
    const double image_height = header.height;
    const double scale = std::min(shown_width / image_width, shown_height / image_height);
    ScreenPlacement placement;
    placement.width =
        std::clamp(static_cast<int>(std::lround(image_width * scale)), 1, screen_width);
    placement.height =
        std::clamp(static_cast<int>(std::lround(image_height * scale / pixel_height_in_widths)), 1,
                   drawing_height);
    placement.left = (screen_width - placement.width) / 2;
    placement.top = (drawing_height - placement.height) / 2;
    return placement;
}

void ScreenFitter::begin(const PngHeader& header) {
    placement_ = place_on_screen(header);
    columns_ = axis_spans(header.width, placement_.width);
    rows_ = axis_spans(header.height, placement_.height);
    for (auto& span : columns_) span = {span.first + placement_.left, span.end + placement_.left};
    for (auto& span : rows_) span = {span.first + placement_.top, span.end + placement_.top};
    channels_ = header.channels;
    for (int i = 0; i < 256; ++i)
        linear_[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(std::lround(65535 * linear_of_channel(i)));
    if (channels_ == 3) {
        linear_pairs_.resize(1 << 16);
        for (std::size_t pair = 0; pair < linear_pairs_.size(); ++pair) {
            std::uint8_t bytes[2];
            const auto value = static_cast<std::uint16_t>(pair);
            std::memcpy(bytes, &value, 2);
            linear_pairs_[pair] = linear_[bytes[0]] | std::uint64_t{linear_[bytes[1]]} << 32;
        }
    }
    one_column_each_ = std::all_of(columns_.begin(), columns_.end(),
                                   [](const Span& span) { return span.end == span.first + 1; });
    column_runs_.clear();
    if (one_column_each_) {
        for (const Span& span : columns_) {
            if (column_runs_.empty() || column_runs_.back().column != span.first)
                column_runs_.push_back({span.first, 0});
            ++column_runs_.back().length;
        }
    }
    sums_.assign(static_cast<std::size_t>(screen_width * screen_height), Sums{});
}

template <int channels>
void ScreenFitter::add_row(Sums* line, const std::uint8_t* pixels) {
    const int width = static_cast<int>(columns_.size());
    // Opaque pixels are summed as they are and weighed by 255 at the end.
    const std::uint16_t* const linear = linear_.data();
    const std::uint64_t* const linear_pairs = linear_pairs_.data();
    const auto add = [linear](Sums& sums, const std::uint8_t* pixel) {
        if constexpr (channels == 4) {
            const std::uint32_t alpha = pixel[3];
            sums.red += linear[pixel[0]] * alpha;
            sums.green += linear[pixel[1]] * alpha;
            sums.blue += linear[pixel[2]] * alpha;
            sums.alpha += alpha;
        } else {
            sums.red += linear[pixel[0]];
            sums.green += linear[pixel[1]];
            sums.blue += linear[pixel[2]];
        }
        ++sums.count;
    };
    if (one_column_each_) {
        // Shrinking, the usual case: each image pixel lands in one place,
        // and a run of neighbours in the same one. A run's sums are kept
        // apart from memory until it ends.
        for (const ColumnRun& run : column_runs_) {
            const std::uint8_t* const end = pixels + run.length * channels;
            std::uint64_t red = 0, green = 0, blue = 0, alpha = 0;
            for (; pixels < end; pixels += channels) {
                if constexpr (channels == 4) {
                    const std::uint32_t coverage = pixels[3];
                    red += linear[pixels[0]] * coverage;
                    green += linear[pixels[1]] * coverage;
                    blue += linear[pixels[2]] * coverage;
                    alpha += coverage;
                } else {
                    // Red and green in one look, their light side by side
                    // in one word (a run's sums fit in 32 bits each).
                    std::uint16_t red_green = 0;
                    std::memcpy(&red_green, pixels, 2);
                    red += linear_pairs[red_green];
                    blue += linear[pixels[2]];
                }
            }
            if constexpr (channels == 3) {
                green = red >> 32;
                red &= 0xFFFFFFFF;
            }
            Sums& sums = line[run.column];
            sums.red += red;
            sums.green += green;
            sums.blue += blue;
            sums.alpha += alpha;
            sums.count += static_cast<std::uint32_t>(run.length);
        }
        return;
    }
    for (int x = 0; x < width; ++x, pixels += channels) {
        const Span columns = columns_[static_cast<std::size_t>(x)];
        for (int screen_x = columns.first; screen_x < columns.end; ++screen_x)
            add(line[screen_x], pixels);
    }
}

void ScreenFitter::row(int y, const std::uint8_t* pixels) {
    const Span rows = rows_[static_cast<std::size_t>(y)];
    for (int screen_y = rows.first; screen_y < rows.end; ++screen_y) {
        Sums* line = sums_.data() + screen_y * screen_width;
        if (channels_ == 4)
            add_row<4>(line, pixels);
        else
            add_row<3>(line, pixels);
    }
}

ScreenImage ScreenFitter::finish() const {
    ScreenImage image(sums_.size());
    for (std::size_t i = 0; i < sums_.size(); ++i) {
        const Sums& sums = sums_[i];
        if (sums.count == 0) continue;
        const double coverage = (channels_ == 4 ? 255.0 : 1.0) * sums.count;
        const double whole = 65535.0 * coverage;
        image[i].red = static_cast<float>(static_cast<double>(sums.red) / whole);
        image[i].green = static_cast<float>(static_cast<double>(sums.green) / whole);
        image[i].blue = static_cast<float>(static_cast<double>(sums.blue) / whole);
        image[i].alpha =
            channels_ == 4 ? static_cast<float>(static_cast<double>(sums.alpha) / coverage) : 1.0f;
    }
    return image;
}

}  // namespace zadiriz

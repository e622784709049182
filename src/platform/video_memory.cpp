// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/video_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace zadiriz {

namespace {

// Bresenham from the first point to the second, both ends drawn; points off
// the screen are skipped.
void bresenham(VideoMemory& video, int x1, int y1, int x2, int y2, int colour) {
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set_pixel(video, x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

}  // namespace

void draw_line(VideoMemory& video, int x1, int y1, int x2, int y2, int colour) {
    bresenham(video, std::clamp(x1, 0, screen_width - 1), std::clamp(y1, 0, screen_height - 1),
              std::clamp(x2, 0, screen_width - 1), std::clamp(y2, 0, screen_height - 1), colour);
}

void draw_box(VideoMemory& video, int x1, int y1, int x2, int y2, int colour) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int x = left; x <= right; ++x) {
        set_pixel(video, x, top, colour);
        set_pixel(video, x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
        set_pixel(video, left, y, colour);
        set_pixel(video, right, y, colour);
    }
}

void fill_box(VideoMemory& video, int x1, int y1, int x2, int y2, int colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), screen_width - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), screen_height - 1);
    if (left > right || top > bottom) return;
    // Whole bytes between the edges, pixel by pixel only in the edge bytes.
    const auto pattern = static_cast<std::uint8_t>((colour & 3) * 0x55);
    const int first_whole = (left + 3) / 4, end_whole = (right + 1) / 4;
    for (int y = top; y <= bottom; ++y) {
        if (first_whole >= end_whole) {
            for (int x = left; x <= right; ++x) set_pixel(video, x, y, colour);
            continue;
        }
        for (int x = left; x < 4 * first_whole; ++x) set_pixel(video, x, y, colour);
        std::fill_n(video.begin() + video_offset(4 * first_whole, y), end_whole - first_whole,
                    pattern);
        for (int x = 4 * end_whole; x <= right; ++x) set_pixel(video, x, y, colour);
    }
}

namespace {

struct Offset {
    int x, y;  // from the centre, y growing upwards
};

// One quarter of the ellipse x^2/a^2 + y^2/b^2 = 1 as an 8-connected path
// from the top (0, b) to the right end (a, 0). Where the curve is flat the
// path takes one step per column, to the row nearest the curve in that
// column; where it is steep, one step per row, to the nearest column. Thin
// ellipses keep their shape that way as well as round ones. Corners that a
// diagonal step makes redundant are dropped, so the curve is one pixel thin.
std::vector<Offset> quarter_path(int a, int b) {
    // Where the curve crosses each column and each row.
    std::vector<double> height(a + 1), width(b + 1);
    for (int x = 0; x <= a; ++x) {
        const double u = x == 0 ? 0 : static_cast<double>(x) / a;
        height[x] = b * std::sqrt(std::max(0.0, 1 - u * u));
    }
    for (int y = 0; y <= b; ++y) {
        const double v = y == 0 ? 0 : static_cast<double>(y) / b;
        width[y] = a * std::sqrt(std::max(0.0, 1 - v * v));
    }
    std::vector<Offset> path;
    path.reserve(a + b + 1);
    int x = 0, y = b;
    path.push_back({x, y});
    while (x < a || y > 0) {
        if (y == 0) {
            ++x;
        } else if (x == a) {
            --y;
        } else if (height[x] - height[x + 1] <= 1) {
            const int row = static_cast<int>(std::lround(height[x + 1]));
            ++x;
            y = std::clamp(row, y - 1, y);
        } else {
            const int column = static_cast<int>(std::lround(width[y - 1]));
            --y;
            x = std::clamp(column, x, x + 1);
        }
        path.push_back({x, y});
    }
    std::vector<Offset> thin;
    thin.reserve(path.size());
    thin.push_back(path.front());
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        const Offset next = path[i + 1];
        if (next.x - thin.back().x == 1 && thin.back().y - next.y == 1) continue;
        thin.push_back(path[i]);
    }
    if (path.size() > 1) thin.push_back(path.back());
    return thin;
}

// The whole ellipse as one counter-clockwise cycle starting at (a, 0), built
// from mirror images of one quarter so that it is symmetric about both axes.
// quarter_start[q] is the index where quarter q (angles q*pi/2 on) begins;
// each quarter runs up to and including the first pixel of the next.
struct EllipseCycle {
    std::vector<Offset> points;
    std::array<int, 5> quarter_start{};
};

EllipseCycle ellipse_cycle(int a, int b) {
    const std::vector<Offset> quarter = quarter_path(a, b);
    const int n = static_cast<int>(quarter.size());
    EllipseCycle cycle;
    cycle.points.reserve(4 * n);
    // Each quarter leaves out its last pixel, which the next one starts with.
    for (int i = n - 1; i > 0; --i) cycle.points.push_back(quarter[i]);
    cycle.quarter_start[1] = static_cast<int>(cycle.points.size());
    for (int i = 0; i < n - 1; ++i) cycle.points.push_back({-quarter[i].x, quarter[i].y});
    cycle.quarter_start[2] = static_cast<int>(cycle.points.size());
    for (int i = n - 1; i > 0; --i) cycle.points.push_back({-quarter[i].x, -quarter[i].y});
    cycle.quarter_start[3] = static_cast<int>(cycle.points.size());
    for (int i = 0; i < n - 1; ++i) cycle.points.push_back({quarter[i].x, -quarter[i].y});
    cycle.quarter_start[4] = static_cast<int>(cycle.points.size());
    if (cycle.points.empty()) cycle.points.push_back({0, 0});
    return cycle;
}

// Index in the cycle of the pixel nearest the point of the ellipse at the
// angle, searched within the angle's own quarter: on a flattened ellipse the
// way out and the way back share pixels, and the quarter tells them apart.
int cycle_index(const EllipseCycle& cycle, int a, int b, double angle) {
    constexpr double quarter_turn = std::numbers::pi / 2;
    const int quarter = std::clamp(static_cast<int>(angle / quarter_turn), 0, 3);
    const double want_x = a * std::cos(angle);
    const double want_y = b * std::sin(angle);
    const int size = static_cast<int>(cycle.points.size());
    const int first = cycle.quarter_start[quarter];
    const int last = cycle.quarter_start[quarter + 1];
    int best = first % size;
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = first; i <= last; ++i) {
        const Offset p = cycle.points[i % size];
        const double d = (p.x - want_x) * (p.x - want_x) + (p.y - want_y) * (p.y - want_y);
        if (d < nearest) {
            nearest = d;
            best = i % size;
        }
    }
    return best;
}

}  // namespace

bool draw_arc(VideoMemory& video, int x, int y, int radius, int colour, double start, double end,
              double aspect) {
    constexpr double two_pi = 2 * std::numbers::pi;
    // 2 pi as a single-precision number still counts as a full turn.
    constexpr double limit = two_pi * (1 + 1e-7);
    if (!(std::abs(start) <= limit) || !(std::abs(end) <= limit)) return false;
    if (!(aspect > 0) || radius > max_arc_radius) return false;
    const bool line_at_start = std::signbit(start);
    const bool line_at_end = std::signbit(end);
    start = std::min(std::abs(start), two_pi);
    end = std::min(std::abs(end), two_pi);
    if (radius <= 0) {
        set_pixel(video, x, y, colour);
        return true;
    }
    // Whole half-axes, so that the figure is exactly as wide and as tall as
    // asked and its centre is a pixel.
    int a = radius, b = radius;
    if (aspect < 1)
        b = static_cast<int>(std::lround(radius * aspect));
    else if (aspect > 1)
        a = static_cast<int>(std::lround(radius / aspect));

    const EllipseCycle cycle = ellipse_cycle(a, b);
    const int size = static_cast<int>(cycle.points.size());
    const int from = cycle_index(cycle, a, b, start);
    const int to = cycle_index(cycle, a, b, end);
    double sweep = end - start;
    if (sweep < 0) sweep += two_pi;
    int steps = ((to - from) % size + size) % size;
    // The same angle twice, or one turn from 0 to 2 pi, is the whole figure;
    // so is a sweep so nearly whole that both ends fall on one pixel.
    if (sweep == 0 || sweep >= two_pi || (sweep > std::numbers::pi && steps < size / 4))
        steps = size;
    else if (sweep < std::numbers::pi && steps > 3 * size / 4)
        steps = 0;
    for (int i = 0; i <= std::min(steps, size - 1); ++i) {
        const Offset p = cycle.points[(from + i) % size];
        set_pixel(video, x + p.x, y - p.y, colour);
    }
    if (line_at_start) {
        const Offset p = cycle.points[from];
        bresenham(video, x, y, x + p.x, y - p.y, colour);
    }
    if (line_at_end) {
        const Offset p = cycle.points[to];
        bresenham(video, x, y, x + p.x, y - p.y, colour);
    }
    return true;
}

namespace {

// The fill's own picture: one byte per pixel, in rows of screen_width.
enum : std::uint8_t { fill_closed = 0, fill_open = 1, fill_painted = 2 };

constexpr std::uint64_t bytes_of(std::uint8_t value) { return 0x0101010101010101ull * value; }
constexpr bool word_scans = std::endian::native == std::endian::little;

std::uint64_t load_word(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first index in [from, end) whose byte is not `value`, or end. The
// scans look at eight pixels at a time; they are what a fill spends its
// time on.
int first_not(const std::uint8_t* row, int from, int end, std::uint8_t value) {
    if constexpr (word_scans) {
        for (; from + 8 <= end; from += 8)
            if (const std::uint64_t diff = load_word(row + from) ^ bytes_of(value))
                return from + std::countr_zero(diff) / 8;
    }
    while (from < end && row[from] == value) ++from;
    return from;
}

// The first index in [from, end) whose byte is `value`, or end.
int first_equal(const std::uint8_t* row, int from, int end, std::uint8_t value) {
    if constexpr (word_scans) {
        for (; from + 8 <= end; from += 8) {
            const std::uint64_t diff = load_word(row + from) ^ bytes_of(value);
            // The lowest flagged byte is exactly the first zero byte.
            if (const std::uint64_t zero = (diff - bytes_of(1)) & ~diff & bytes_of(0x80))
                return from + std::countr_zero(zero) / 8;
        }
    }
    while (from < end && row[from] != value) ++from;
    return from;
}

// The last index in [0, before) whose byte is not `value`, or -1.
int last_not(const std::uint8_t* row, int before, std::uint8_t value) {
    if constexpr (word_scans) {
        for (; before >= 8; before -= 8)
            if (const std::uint64_t diff = load_word(row + before - 8) ^ bytes_of(value))
                return before - 1 - std::countl_zero(diff) / 8;
    }
    while (before > 0 && row[before - 1] == value) --before;
    return before - 1;
}

}  // namespace

void flood_fill(VideoMemory& video, int x, int y, int paint, int border) {
    if (!on_screen(x, y) || read_pixel(video, x, y) == border) return;
    // Painted pixels are marked in the fill's own picture rather than by
    // their colour, so that a paint colour already inside the region cannot
    // make the fill stop early or run forever.
    std::vector<std::uint8_t> pixels(screen_width * screen_height);
    // Each byte of the packed memory gives four pixels at once.
    std::array<std::array<std::uint8_t, 4>, 256> unpacked{};
    for (int byte = 0; byte < 256; ++byte)
        for (int k = 0; k < 4; ++k)
            unpacked[byte][k] = ((byte >> (6 - 2 * k)) & 3) != border ? fill_open : fill_closed;
    for (int py = 0; py < screen_height; ++py) {
        const std::uint8_t* packed = video.data() + video_offset(0, py);
        std::uint8_t* row = pixels.data() + py * screen_width;
        for (int b = 0; b < bytes_per_row; ++b)
            std::memcpy(row + 4 * b, unpacked[packed[b]].data(), 4);
    }

    struct Seed {
        int x, y;
    };
    // Heap storage, so even a full-screen fill cannot exhaust the stack.
    std::vector<Seed> seeds;
    seeds.reserve(1024);
    seeds.push_back({x, y});
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        std::uint8_t* row = pixels.data() + seed.y * screen_width;
        if (row[seed.x] != fill_open) continue;
        const int left = last_not(row, seed.x, fill_open) + 1;
        const int end = first_not(row, seed.x + 1, screen_width, fill_open);
        std::fill(row + left, row + end, fill_painted);
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= screen_height) continue;
            // One seed for each run of open pixels next to this one.
            const std::uint8_t* next = pixels.data() + ny * screen_width;
            for (int px = first_equal(next, left, end, fill_open); px < end;
                 px = first_equal(next, px, end, fill_open)) {
                seeds.push_back({px, ny});
                px = first_not(next, px + 1, end, fill_open);
            }
        }
    }

    // Back into the packed memory, where something was painted.
    std::array<int, 16> pixel_masks{};
    for (int painted = 0; painted < 16; ++painted)
        for (int k = 0; k < 4; ++k)
            if (painted & (1 << k)) pixel_masks[painted] |= 3 << (6 - 2 * k);
    const int pattern = (paint & 3) * 0x55;
    for (int py = 0; py < screen_height; ++py) {
        std::uint8_t* packed = video.data() + video_offset(0, py);
        const std::uint8_t* row = pixels.data() + py * screen_width;
        for (int b = 0; b < bytes_per_row; ++b) {
            const std::uint8_t* four = row + 4 * b;
            // fill_painted is the only state with bit 1 set.
            const int mask = pixel_masks[(four[0] >> 1) | (four[1] >> 1) << 1 |
                                         (four[2] >> 1) << 2 | (four[3] >> 1) << 3];
            packed[b] = static_cast<std::uint8_t>((packed[b] & ~mask) | (pattern & mask));
        }
    }
}

BlockSize block_size(std::span<const std::uint8_t> image) {
    if (image.size() < 4) return {};
    const auto word = [&](std::size_t at) {
        return static_cast<std::int16_t>(image[at] | (image[at + 1] << 8));
    };
    const int width_bits = word(0);
    const int height = word(2);
    // Odd bit counts are rounded down to whole pixels, as the adapter does.
    return {width_bits / 2, height};
}

bool get_block(const VideoMemory& video, int x1, int y1, int x2, int y2, std::size_t capacity_bytes,
               std::vector<std::uint8_t>& image) {
    if (!on_screen(x1, y1) || !on_screen(x2, y2)) return false;
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const BlockSize size{std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
    if (static_cast<std::size_t>(size.image_bytes()) > capacity_bytes) return false;
    image.assign(size.image_bytes(), 0);
    const int width_bits = 2 * size.width_pixels;
    image[0] = static_cast<std::uint8_t>(width_bits);
    image[1] = static_cast<std::uint8_t>(width_bits >> 8);
    image[2] = static_cast<std::uint8_t>(size.height_rows);
    image[3] = static_cast<std::uint8_t>(size.height_rows >> 8);
    for (int row = 0; row < size.height_rows; ++row) {
        std::uint8_t* out = image.data() + 4 + row * size.row_bytes();
        for (int column = 0; column < size.width_pixels; ++column) {
            const int value = read_pixel(video, left + column, top + row);
            out[column / 4] |= static_cast<std::uint8_t>(value << pixel_shift(column));
        }
    }
    return true;
}

bool put_block(VideoMemory& video, int x, int y, std::span<const std::uint8_t> image,
               BlockAction action) {
    const BlockSize size = block_size(image);
    if (size.width_pixels <= 0 || size.height_rows <= 0) return false;
    if (static_cast<std::size_t>(size.image_bytes()) > image.size()) return false;
    if (!on_screen(x, y) || !on_screen(x + size.width_pixels - 1, y + size.height_rows - 1))
        return false;
    for (int row = 0; row < size.height_rows; ++row) {
        const std::uint8_t* in = image.data() + 4 + row * size.row_bytes();
        for (int column = 0; column < size.width_pixels; ++column) {
            const int value = (in[column / 4] >> pixel_shift(column)) & 3;
            const int old = read_pixel(video, x + column, y + row);
            int result = value;
            switch (action) {
                case BlockAction::exclusive_or: result = old ^ value; break;
                case BlockAction::inclusive_or: result = old | value; break;
                case BlockAction::logical_and: result = old & value; break;
            }
            set_pixel(video, x + column, y + row, result);
        }
    }
    return true;
}

}  // namespace zadiriz
